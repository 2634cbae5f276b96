// A cautious player from a fresh save, as a person plays: the finger held down, a lane change
// only when something stands ahead in the car's own lane (a walker on a crossing counts in the
// lanes it walks into), made as one flick of 60 px (one lane on the 540 px wide screen), and
// every decision taken on what was on the screen a quarter of a second before (the reaction
// time). Between dodges the player keeps the car in the middle of its lane with a small
// nudge; it lifts the finger when a knock leaves the car pointing off down the road (the car
// straightens while no finger is down), and when boxed in behind something close (the car
// stops quickly without a finger). Counters: cleared (1 when the car drove over the end
// line), hearts left, how far along the level it got, lane changes, nudges, lifts and brakes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <string>

#include "course/CourseNPC.h"
#include "course/CourseObject.h"
#include "course/NPCCar.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/Layers.h"
#include "stage/StageManager.h"
#include "tests/support/ShippedGame.h"
#include "vehicle/DrivingMath.h"
#include "vehicle/vehicleController.h"

namespace {

constexpr int kLanes = 4;
constexpr float kLeftLane = -6, kLaneWidth = 4, kHalfCar = 1.4f;
constexpr float kLookAhead = 45;     // metres: what the player watches in the lane ahead
constexpr float kBeside = 9;         // metres behind and ahead that must be clear to move over
constexpr int kReactionFrames = 15;  // 0.25 s at 60 frames a second
constexpr float kStepsPerSecond = 1 / engine::Time::kFixedStep;
constexpr float kFlick = 60;  // pixels: one lane
constexpr int kFlickFrames = 6;
constexpr int kNudgeFrames = 3;
constexpr int kSettleFrames = 30;  // after a move, half a second to see where the car went
constexpr float kWander = 0.8f;    // metres off the lane's centre that the player corrects
constexpr float kWalkerBerth = 1;  // metres more room a walker is given
constexpr float kAskew = 2;        // degrees: the car plainly points off down the road
constexpr float kBrakeAt = 20;     // metres: boxed in, the player stops short of this
constexpr float kStraight = 1;     // degrees: pointing down the road again
const engine::Vec2 kMiddle{270, 300};

bool OnLayer(const engine::Object& o, int layer) {
  if (o.Layer() == layer) return true;
  for (const auto& c : o.Children())
    if (OnLayer(*c, layer)) return true;
  return false;
}

// How fast a thing on the road moves across it (metres a second), as the eye sees it walk or
// drive: crossing walkers and turning traffic.
float SidewaysSpeed(const engine::Object& o) {
  if (auto* npc = o.GetComponent<game::NPCCar>())
    return npc->crashed ? 0 : npc->curSpeed * npc->velocityX;
  if (auto* walker = o.GetComponent<game::CourseNPC>())
    if (!walker->crash && walker->moveType == game::CourseNPC::MoveType::VECTOR)
      return walker->moveDist.x * walker->randomMove * kStepsPerSecond;
  return 0;
}

// For each lane: the distance ahead of the car to the nearest thing that costs a heart (from
// kBeside behind), 1e9 when clear. A thing that moves across the road counts in every lane it
// crosses before the car gets there.
std::array<float, kLanes> LookAhead(engine::World& world, const engine::Vec3& car, float speed) {
  std::array<float, kLanes> room;
  room.fill(1e9f);
  const int obstacle = world.LayerIndex(game::layers::Obstacle);
  for (auto* c : world.FindAll<game::CourseObject>()) {
    engine::Object& o = c->Owner();
    if (!o.ActiveInHierarchy()) continue;
    auto* npc = o.GetComponent<game::CourseNPC>();
    const bool harmful =
        o.GetComponent<game::NPCCar>() || (npc && !npc->crash) || OnLayer(o, obstacle);
    if (!harmful) continue;
    const engine::Vec3 p = o.Position();
    const float near = p.z - c->minToCenterDist - car.z, far = p.z + c->centerToMaxDist - car.z;
    if (far < -kBeside || near > kLookAhead) continue;
    const float ahead = std::max(near, 0.0f);
    const float moved = SidewaysSpeed(o) * ahead / std::max(speed, 1.0f);
    const float from = std::min(p.x, p.x + moved), to = std::max(p.x, p.x + moved);
    const float reach = 0.5f * c->boundX + kHalfCar + (npc ? kWalkerBerth : 0);
    for (int lane = 0; lane < kLanes; ++lane) {
      const float centre = kLeftLane + kLaneWidth * lane;
      if (centre > from - reach && centre < to + reach) room[lane] = std::min(room[lane], ahead);
    }
  }
  return room;
}

// What the player sees of the road and of the car on the screen at one moment.
struct Sight {
  std::array<float, kLanes> room;
  float x, heading, speed;
};

// The finger, with what it did written down as input-script lines.
class Finger {
 public:
  explicit Finger(shipped::Game& game) : game_(game) {}
  void Press(engine::Vec2 at) {
    at_ = at;
    game_.Press(at);
    Note("down", true);
  }
  void MoveBy(float dx) {
    at_.x += dx;
    game_.Move(at_);
    Note("move", true);
  }
  void Release() {
    game_.Release();
    Note("up", false);
  }
  float X() const { return at_.x; }
  const std::string& Script() const { return script_; }

 private:
  void Note(const char* what, bool where) {
    char line[64];
    if (where)
      std::snprintf(line, sizeof line, "%ld %s %.9g %.9g\n", game_.FrameNumber(), what, at_.x,
                    at_.y);
    else
      std::snprintf(line, sizeof line, "%ld %s\n", game_.FrameNumber(), what);
    script_ += line;
  }
  shipped::Game& game_;
  engine::Vec2 at_{};
  std::string script_;
};

// The player's hands: what it does with what it saw a quarter of a second ago.
class Player {
 public:
  explicit Player(shipped::Game& game) : game_(game), finger_(game) { finger_.Press(kMiddle); }

  void React(const Sight& now) {
    if (flickLeft_ > 0) {
      finger_.MoveBy(flickStep_);
      --flickLeft_;
      return;
    }
    // The car points off down the road (knocked askew): lift the finger, as the car
    // straightens by itself, and hold on again once it points down the road.
    if (lifted_) {
      if (std::fabs(now.heading) < kStraight) {
        finger_.Press(kMiddle);
        lifted_ = false;
      }
      return;
    }
    const int lane = std::clamp(int(std::lround((now.x - kLeftLane) / kLaneWidth)), 0, kLanes - 1);
    const float offCentre = now.x - (kLeftLane + kLaneWidth * lane);
    const int way = WayRound(now, lane);
    if (braking_) {
      // Off the gas behind something with no way round: on again once the lane ahead
      // clears or one beside it opens.
      if (way < 0 && now.room[lane] <= kBrakeAt) return;
      finger_.Press(kMiddle);
      braking_ = false;
      return;
    }
    if (std::fabs(now.heading) > kAskew) {
      finger_.Release();
      lifted_ = true;
      ++lifts;
      return;
    }
    if (settle_ > 0) {
      // Just moved: wait to see where the car went, unless what is ahead in the lane it
      // went for comes close.
      --settle_;
      if (now.room[target_] <= kBrakeAt) Brake();
      return;
    }
    if (now.room[lane] > kLookAhead) {
      // The lane is clear: hold on, and bring the car back to the middle of its lane when
      // it has wandered towards the line.
      if (std::fabs(offCentre) > kWander) {
        Move(-offCentre / kLaneWidth * kFlick, kNudgeFrames, lane);
        ++nudges;
      }
      return;
    }
    if (way < 0) {
      // Boxed in: hold on while there is room, take the finger off (the car stops quickly
      // without it) when what is ahead comes close.
      if (now.room[lane] <= kBrakeAt) Brake();
      return;
    }
    // One lane over, from wherever in its lane the car is now.
    const float dx = ((way - lane) * kLaneWidth - offCentre) / kLaneWidth * kFlick;
    if (finger_.X() + dx < 60 || finger_.X() + dx > 480) {
      finger_.Release();  // out of glass: the finger goes back to the middle
      game_.Frames(1);
      finger_.Press(kMiddle);
    }
    Move(dx, kFlickFrames, way);
    ++changes;
  }

  void Release() { finger_.Release(); }
  const std::string& Script() const { return finger_.Script(); }

  int changes = 0, nudges = 0, lifts = 0, brakes = 0;

 private:
  // The lane next to `lane` to go to when something stands ahead in it (-1: none). Stopped
  // behind something, any lane with a car's length of room will do.
  static int WayRound(const Sight& now, int lane) {
    if (now.room[lane] > kLookAhead) return -1;
    const float wanted = std::fabs(now.speed) < 3 ? 8 : kLookAhead;
    int best = -1;
    for (int to : {lane - 1, lane + 1})
      if (to >= 0 && to < kLanes && now.room[to] > wanted &&
          (best < 0 || now.room[to] > now.room[best]))
        best = to;
    return best;
  }
  void Move(float dx, int frames, int toLane) {
    flickStep_ = dx / frames;
    flickLeft_ = frames;
    settle_ = kSettleFrames;
    target_ = toLane;
  }
  void Brake() {
    finger_.Release();
    braking_ = true;
    ++brakes;
  }

  shipped::Game& game_;
  Finger finger_;
  int flickLeft_ = 0, settle_ = 0, target_ = 0;
  float flickStep_ = 0;
  bool lifted_ = false, braking_ = false;
};

// Plays `level` from a fresh save; returns the run as an input script.
std::string PlayCautiously(benchmark::State& state, int level) {
  double cleared = 0, hearts = 0, progress = 0;
  std::string script;
  for (auto _ : state) {
    shipped::Game game(shipped::Start("cautious").Level(level));
    game.Frames(10);
    Player player(game);
    std::deque<Sight> seen;
    bool driving = false, drove = false;
    hearts = 0;
    for (int f = 0; f < 60 * 120; ++f) {
      game.Frames(1);
      game::vehicleController& car = game.Car();
      if (car.isFinish) {
        // Past the end line driving; a crash short of it whose flung rider sails over the
        // line ends the level too, but that is no clear for a player.
        drove = driving;
        break;
      }
      driving = car.currentState == game::vehicleController::State::Run;
      if (!driving) {
        if (car.currentState == game::vehicleController::State::Dead) break;
        continue;
      }
      hearts = car.life;  // while driving: the end line takes what is left
      const engine::Object& body = *car.physicsBody;
      seen.push_back({LookAhead(game.World(), body.Position(), car.zVel), body.Position().x,
                      game::HeadingAngle(body.Forward()), car.zVel});
      if (int(seen.size()) <= kReactionFrames) continue;
      player.React(seen.front());  // what was there a quarter of a second ago
      seen.pop_front();
    }
    player.Release();
    cleared = drove ? 1 : 0;
    progress = game.Stage().Progress();
    script = player.Script();
    state.counters["laneChanges"] = player.changes;
    state.counters["nudges"] = player.nudges;
    state.counters["lifts"] = player.lifts;
    state.counters["brakes"] = player.brakes;
  }
  state.counters["cleared"] = cleared;
  state.counters["hearts"] = hearts;
  state.counters["progress"] = progress;
  return script;
}

void BM_CautiousPlayerOnLevelOne(benchmark::State& state) {
  const std::string script = PlayCautiously(state, 1);
  // The run as an input script, for the game's --input (it replays this run while the game
  // plays the same road the same way).
  if (const char* path = std::getenv("DASHPILE_CAUTIOUS_SCRIPT")) {
    std::ofstream out(path);
    out << "# A cautious player on level 1 of a fresh save (seed 0), as recorded by\n"
           "# BM_CautiousPlayerOnLevelOne.\n"
        << script;
  }
}

// The same player on the next levels.
void BM_CautiousPlayerOnLevel(benchmark::State& state) {
  PlayCautiously(state, int(state.range(0)));
}
BENCHMARK(BM_CautiousPlayerOnLevelOne)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CautiousPlayerOnLevel)->DenseRange(2, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
