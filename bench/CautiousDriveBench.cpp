// A cautious player on level 1 from a fresh save, as a person plays: the finger held down all
// the way, a lane change only when something stands ahead in the car's own lane, made as one
// flick of 60 px (one lane on the 540 px wide screen), and every decision taken on what was
// there a quarter of a second before (the reaction time). Counters: cleared (1 when the car
// passed the end line), hearts left, how far along the level it got, lane changes made.
#include <benchmark/benchmark.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <deque>

#include "course/CourseNPC.h"
#include "course/CourseObject.h"
#include "course/NPCCar.h"
#include "engine/core/World.h"
#include "game/Layers.h"
#include "stage/StageManager.h"
#include "tests/support/ShippedGame.h"
#include "vehicle/vehicleController.h"

namespace {

constexpr int kLanes = 4;
constexpr float kLeftLane = -6, kLaneWidth = 4, kHalfCar = 1.4f;
constexpr float kLookAhead = 45;     // metres: what the player watches in the lane ahead
constexpr float kBeside = 9;         // metres behind and ahead that must be clear to move over
constexpr int kReactionFrames = 15;  // 0.25 s at 60 frames a second
constexpr float kFlick = 60;         // pixels: one lane
constexpr int kFlickFrames = 6;

bool OnLayer(const engine::Object& o, int layer) {
  if (o.Layer() == layer) return true;
  for (const auto& c : o.Children())
    if (OnLayer(*c, layer)) return true;
  return false;
}

// For each lane: the distance ahead of the car to the nearest thing that costs a heart (from
// kBeside behind), 1e9 when clear.
std::array<float, kLanes> LookAhead(engine::World& world, const engine::Vec3& car) {
  std::array<float, kLanes> room;
  room.fill(1e9f);
  const int obstacle = world.LayerIndex(game::layers::Obstacle);
  for (auto* c : world.FindAll<game::CourseObject>()) {
    engine::Object& o = c->Owner();
    if (!o.ActiveInHierarchy()) continue;
    auto* npc = o.GetComponent<game::CourseNPC>();
    const bool harmful = o.GetComponent<game::NPCCar>() || (npc && !npc->crash) ||
                         OnLayer(o, obstacle);
    if (!harmful) continue;
    const engine::Vec3 p = o.Position();
    const float near = p.z - c->minToCenterDist - car.z, far = p.z + c->centerToMaxDist - car.z;
    if (far < -kBeside || near > kLookAhead) continue;
    for (int lane = 0; lane < kLanes; ++lane)
      if (std::fabs(p.x - (kLeftLane + kLaneWidth * lane)) < 0.5f * c->boundX + kHalfCar)
        room[lane] = std::min(room[lane], std::max(near, 0.0f));
  }
  return room;
}

void BM_CautiousPlayerOnLevelOne(benchmark::State& state) {
  double cleared = 0, hearts = 0, progress = 0, changes = 0;
  for (auto _ : state) {
    shipped::Game game(shipped::Start("cautious").Level(1));
    game.Frames(10);
    engine::Vec2 finger{270, 300};
    game.Press(finger);
    std::deque<std::array<float, kLanes>> seen;
    int lane = 0, flickLeft = 0, flickDir = 0;
    changes = 0;
    hearts = 0;
    for (int f = 0; f < 60 * 120; ++f) {
      game.Frames(1);
      game::vehicleController& car = game.Car();
      if (car.isFinish || car.currentState != game::vehicleController::State::Run) {
        if (car.isFinish || car.currentState == game::vehicleController::State::Dead) break;
        continue;
      }
      hearts = car.life;  // while driving: the end line takes what is left
      const engine::Vec3 p = car.physicsBody->Position();
      lane = std::clamp(int(std::lround((p.x - kLeftLane) / kLaneWidth)), 0, kLanes - 1);
      seen.push_back(LookAhead(game.World(), p));
      if (int(seen.size()) <= kReactionFrames) continue;
      const auto room = seen.front();  // what was there a quarter of a second ago
      seen.pop_front();
      if (flickLeft > 0) {
        finger.x += flickDir * kFlick / kFlickFrames;
        game.Move(finger);
        --flickLeft;
        continue;
      }
      if (room[lane] > kLookAhead) continue;  // the lane is clear: hold on
      if (std::fabs(p.x - (kLeftLane + kLaneWidth * lane)) > 0.6f) continue;  // still moving over
      // Stopped behind something, any lane with a car's length of room will do.
      const float wanted = std::fabs(car.zVel) < 3 ? 8 : kLookAhead;
      int best = -1;
      for (int to : {lane - 1, lane + 1})
        if (to >= 0 && to < kLanes && room[to] > wanted && (best < 0 || room[to] > room[best]))
          best = to;
      if (best < 0) continue;  // boxed in: hold on and hope
      if (finger.x + (best - lane) * kFlick < 60 || finger.x + (best - lane) * kFlick > 480) {
        game.Release();  // out of glass: the finger goes back to the middle
        finger = {270, 300};
        game.Frames(1);
        game.Press(finger);
      }
      flickDir = best - lane;
      flickLeft = kFlickFrames;
      ++changes;
    }
    game.Release();
    game::vehicleController& car = game.Car();
    cleared = car.isFinish ? 1 : 0;
    progress = game.Stage().Progress();
  }
  state.counters["cleared"] = cleared;
  state.counters["hearts"] = hearts;
  state.counters["progress"] = progress;
  state.counters["laneChanges"] = changes;
}
BENCHMARK(BM_CautiousPlayerOnLevelOne)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
