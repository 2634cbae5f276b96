// A whole level of the game scene under the autopilot, headless and without drawing, as fast
// as one thread runs it: game seconds per wall-clock second ("x_realtime"), and the median and
// worst frame (logic and physics, stretch laying included). And the cost of laying one stretch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/Autopilot.h"
#include "app/Options.h"
#include "app/Session.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/ui/UiOverlay.h"
#include "stage/StageManager.h"
#include "tests/support/TempDir.h"
#include "vehicle/vehicleController.h"

namespace {

using Clock = std::chrono::steady_clock;

app::Options LevelOptions(int level) {
  app::Options o;
  o.headless = true;
  o.store = (testsupport::TempDir() / "level-bench.db").string();
  o.audio = "none";
  o.level = level;
  // Hits do not end the drive here, so that every run covers the whole level.
  o.settings.push_back({"vehicleController", "life", "1000000", "the level benchmark"});
  return o;
}

// Until the car is past the end line and has come to rest (Dead), or after `maxFrames`.
void BM_WholeLevelUnderAutopilot(benchmark::State& state) {
  const int level = int(state.range(0));
  const long maxFrames = 60L * 300;
  std::vector<double> frameMs;
  double gameSeconds = 0, wallSeconds = 0;
  long finished = 0, frames = 0, worstFrame = 0;
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(LevelOptions(level).store);
    app::Options options = LevelOptions(level);
    auto session = std::make_unique<app::Session>(options);
    engine::World& world = session->World();
    world.GetSystem<engine::UiOverlay>().SetRebuildEachFrame(false);  // as a headless run
    world.GetSystem<engine::AnimationSystem>().SetPoseEachFrame(false);
    app::Autopilot pilot(world, nullptr);
    world.SetInputSource(&pilot);
    auto* car = world.FindFirst<game::vehicleController>();
    state.ResumeTiming();
    long f = 0;
    for (; f < maxFrames; ++f) {
      const auto t0 = Clock::now();
      world.Frame(options.frameTime);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      frameMs.push_back(ms);
      if (ms > worst) {
        worst = ms;
        worstFrame = f;
      }
      wallSeconds += ms / 1000;
      if (car && car->currentState == game::vehicleController::State::Dead) break;
      if (car && car->isFinish && car->stateTime > 2) break;  // the drive is over
    }
    frames += f;
    gameSeconds += double(f) * options.frameTime;
    finished += car && car->isFinish;
    state.PauseTiming();
    world.SetInputSource(nullptr);
    session.reset();
    state.ResumeTiming();
  }
  std::sort(frameMs.begin(), frameMs.end());
  state.counters["x_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  state.counters["median_ms"] = frameMs.empty() ? 0 : frameMs[frameMs.size() / 2];
  state.counters["worst_ms"] = frameMs.empty() ? 0 : frameMs.back();
  state.counters["frames"] = double(frames);
  state.counters["worst_frame"] = double(worstFrame);  // which frame of the run it was
  state.counters["reached_end"] = double(finished);
}
BENCHMARK(BM_WholeLevelUnderAutopilot)
    ->Arg(1)
    ->Arg(10)
    ->Arg(20)
    ->Arg(50)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One stretch (straight or crossing, alternately) laid on the game scene's road.
void BM_LayOneStretch(benchmark::State& state) {
  app::Options options = LevelOptions(10);
  std::filesystem::remove(options.store);
  auto session = std::make_unique<app::Session>(options);
  engine::World& world = session->World();
  world.Frame(options.frameTime);
  auto* stage = world.FindFirst<game::StageManager>();
  for (auto _ : state) {
    if (stage->nowCross)
      stage->SpawnCourse(false);
    else
      stage->SpawnCross();
  }
  state.counters["stretches"] = double(stage->StretchesLaid());
}
BENCHMARK(BM_LayOneStretch)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
