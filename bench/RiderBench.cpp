// The riders on the roof in the game scene: the frame cost of a stack of N passengers while the
// autopilot drives (logic and physics, no drawing), and how far and high the stack flies when
// the car crashes with it. The stack is put on the roof through the car's own pickup, so it is
// built exactly as a run builds it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/Autopilot.h"
#include "app/Options.h"
#include "app/Session.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/ui/UiOverlay.h"
#include "engine/physics/Rigidbody.h"
#include "riders/CharacterList.h"
#include "riders/Passenger.h"
#include "riders/RagdollPlayer.h"
#include "tests/support/TempDir.h"
#include "vehicle/vehicleController.h"

namespace {

using Clock = std::chrono::steady_clock;
using State = game::vehicleController::State;

app::Options RiderOptions() {
  app::Options o;
  o.headless = true;
  o.store = (testsupport::TempDir() / "rider-bench.db").string();
  o.audio = "none";
  o.level = 1;
  o.settings.push_back({"vehicleController", "life", "1000000", "the rider benchmark"});
  return o;
}

// A game scene whose car runs under the autopilot with `riders` passengers stacked on it.
struct StackedRun {
  explicit StackedRun(int riders) {
    std::filesystem::remove(options.store);
    session = std::make_unique<app::Session>(options);
    engine::World& world = session->World();
    world.GetSystem<engine::UiOverlay>().SetRebuildEachFrame(false);  // as a headless run
    world.GetSystem<engine::AnimationSystem>().SetPoseEachFrame(false);
    pilot = std::make_unique<app::Autopilot>(world, nullptr);
    world.SetInputSource(pilot.get());
    car = world.FindFirst<game::vehicleController>();
    for (int f = 0; f < 600 && car->currentState != State::Run; ++f) world.Frame(options.frameTime);
    auto* passenger = world.FindFirst<game::Passenger>(true);
    for (int i = 0; i < riders && passenger; ++i) {
      car->AddPassenger(*passenger);
      world.Frame(options.frameTime);
    }
  }
  ~StackedRun() { session->World().SetInputSource(nullptr); }
  engine::World& World() { return session->World(); }

  app::Options options = RiderOptions();
  std::unique_ptr<app::Session> session;
  std::unique_ptr<app::Autopilot> pilot;
  game::vehicleController* car = nullptr;
};

// Median frame with the stack riding (5 s of driving after a second to settle).
void BM_FrameWithRidersOnTheRoof(benchmark::State& state) {
  const int riders = int(state.range(0));
  std::vector<double> frameMs;
  size_t onRoof = 0;
  for (auto _ : state) {
    StackedRun run(riders);
    for (int f = 0; f < 60; ++f) run.World().Frame(run.options.frameTime);
    onRoof = run.car->passengerList.size();
    for (int f = 0; f < 300; ++f) {
      const auto t0 = Clock::now();
      run.World().Frame(run.options.frameTime);
      frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
  }
  std::sort(frameMs.begin(), frameMs.end());
  state.counters["median_ms"] = frameMs[frameMs.size() / 2];
  state.counters["p99_ms"] = frameMs[frameMs.size() * 99 / 100];
  state.counters["passengers"] = double(onRoof);
}
BENCHMARK(BM_FrameWithRidersOnTheRoof)
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Arg(14)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

engine::Object* HipOf(engine::Object* rider) {
  auto* player = rider ? rider->GetComponent<game::RagdollPlayer>() : nullptr;
  auto* rig = player ? player->selectedCharacterList.Get() : nullptr;
  return rig ? rig->boneHip.Get() : nullptr;
}

// The crash with a stack: the top rider's and the passengers' highest point above where they
// were and their distance along the road once 5 s have passed (the passengers' as a mean).
void BM_CrashFlingOfTheStack(benchmark::State& state) {
  const int riders = int(state.range(0));
  double topHeight = 0, topDistance = 0, passHeight = 0, passDistance = 0, carSpeed = 0;
  for (auto _ : state) {
    StackedRun run(riders);
    for (int f = 0; f < 120; ++f) run.World().Frame(run.options.frameTime);
    std::vector<engine::Object*> hips;
    hips.push_back(run.car->ragdoll.Get());
    for (auto& ref : run.car->passengerList) hips.push_back(HipOf(ref.Get()));
    std::vector<engine::Vec3> start, highest;
    for (engine::Object* hip : hips) start.push_back(hip->Position());
    highest = start;
    carSpeed = run.car->rbody->Velocity().z;
    run.car->SetState(State::Crash);
    for (int f = 0; f < 300; ++f) {
      run.World().Frame(run.options.frameTime);
      for (size_t i = 0; i < hips.size(); ++i)
        if (hips[i]->Position().y > highest[i].y) highest[i] = hips[i]->Position();
    }
    topHeight = highest[0].y - start[0].y;
    topDistance = hips[0]->Position().z - start[0].z;
    passHeight = passDistance = 0;
    for (size_t i = 1; i < hips.size(); ++i) {
      passHeight += highest[i].y - start[i].y;
      passDistance += hips[i]->Position().z - start[i].z;
    }
    if (hips.size() > 1) {
      passHeight /= double(hips.size() - 1);
      passDistance /= double(hips.size() - 1);
    }
  }
  state.counters["car_speed"] = carSpeed;
  state.counters["top_height"] = topHeight;
  state.counters["top_distance"] = topDistance;
  state.counters["passenger_height"] = passHeight;
  state.counters["passenger_distance"] = passDistance;
}
BENCHMARK(BM_CrashFlingOfTheStack)
    ->Arg(1)
    ->Arg(5)
    ->Arg(14)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
