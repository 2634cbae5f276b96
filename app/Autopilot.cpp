#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/PhysicsWorld.h"
#include "game/Layers.h"

namespace app {

namespace {

constexpr float kLookAhead = 75;      // how far along each lane the autopilot looks
constexpr float kPickupReach = 45;    // pickups closer than this pull it over
constexpr float kWalkerBerth = 4.0f;  // extra units either side of a walker
constexpr float kPickupBonus = 14;    // worth a lane of change on a free road
constexpr float kRayHeight = 0.5f;    // above the road: bodies of cars, walkers and obstacles
constexpr float kRayStart = -1.0f;    // from inside the car (its own layers are not cast at),
                                      // so a car touching its nose is still seen
constexpr float kHalfCar = 1.15f;     // rays at the car's edges (and a little more) too
// Rays across the road from kScanNear to kScanFar, close enough together that a walker (not
// even a unit deep) is met at every look, not only when it happens to be at a ray.
constexpr float kScanNear = 4, kScanFar = 50, kScanStep = 1.5f;
// Rays across the road level with the car: a ray along a lane that starts inside a car
// alongside cannot see it, so what drives beside the car is found from the side.
constexpr float kBesideLines[] = {-5, -2.5f, 0, 2.5f};
constexpr float kChangeCost = 6;       // metres of room a lane change must win per lane
constexpr float kStayBonus = 8;        // keeps it from dithering between equal lanes
constexpr float kPosGain = 3;          // wanted sideways speed per unit off the lane
constexpr float kMaxSideSpeed = 10;    // units per second
constexpr float kPixelsPerSpeed = 1.5f;  // drag pixels per unit per second of speed to win
constexpr float kMaxDrag = 28;         // pixels per frame
constexpr float kEdgeMargin = 60;      // pixels: closer to the screen edge, the finger goes back
constexpr float kCrossSeconds = 0.4f;  // to cross one lane at speed
constexpr float kBesideRoom = 6;       // something this close in a lane is beside the car
constexpr float kBrakeRoom = 9;        // boxed in this close: lift the finger and let it roll
constexpr float kTurnedHeading = 12;   // degrees off the road: lift to straighten ...
constexpr float kStraightHeading = 3;  // ... until this straight again
constexpr float kStillSpeed = 1;       // units per second: the car stands
constexpr long kStuckFrames = 150;     // standing this long, it drives out of the lane
constexpr long kEscapeFrames = 150;
constexpr float kGoMargin = 8;         // ... until this much more room is back
constexpr float kBrakeSeconds = 0.8f;  // of its speed ahead: time to lift the finger

float LaneX(int lane) {
  return Autopilot::kLeftLaneX + Autopilot::kLaneWidth * float(lane);
}

}  // namespace

Autopilot::Autopilot(engine::World& world, engine::InputSource* inner)
    : world_(world), inner_(inner), screens_(world.GetSystem<AutopilotScreens>()) {}

void Autopilot::StartDriving(long frame) {
  driving_ = true;
  driveStart_ = frame;
  car_ = nullptr;
  pressed_ = lifted_ = coasting_ = false;
  targetLane_ = 1;
  room_.fill(0);
  pickup_.fill(0);
  beside_.fill(false);
  lastX_ = lastZ_ = speedZ_ = 0;
  haveLastZ_ = haveLastX_ = sensed_ = false;
  stillFrames_ = escapeFrames_ = 0;
  escapeLane_ = 0;
}

engine::Object* Autopilot::FindCar() {
  if (car_) return car_.Get();
  const int layer = game::layers::Index(world_, game::layers::Car);
  if (layer < 0) return nullptr;
  std::vector<engine::Object*> stack;
  for (auto& r : world_.Roots()) stack.push_back(r.get());
  while (!stack.empty()) {
    engine::Object* o = stack.back();
    stack.pop_back();
    if (o->Layer() == layer && o->ActiveInHierarchy()) {
      car_ = o;
      return o;
    }
    for (auto& c : o->Children()) stack.push_back(c.get());
  }
  return nullptr;
}

uint32_t Autopilot::SolidMask() const {
  uint32_t mask = 0;
  for (auto name : {game::layers::NPCCar, game::layers::NPCCharacter, game::layers::Obstacle}) {
    const int l = game::layers::Index(world_, name);
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

void Autopilot::Sense(engine::Vec3 car, long frame) {
  auto& physics = world_.GetSystem<engine::PhysicsWorld>();
  room_.fill(kLookAhead);
  const int walkerLayer = game::layers::Index(world_, game::layers::NPCCharacter);
  const float left = kLeftLaneX - kLaneWidth * 0.5f - 1.5f;
  const float span = kLaneWidth * kLanes + 3.0f;
  // Every ray below stays in this box (with a unit to spare), so what can be hit there is
  // found once for all of them.
  const engine::Vec3 near(left - 1, kRayHeight - 1, car.z + kBesideLines[0] - 1);
  const engine::Vec3 far(left + span + 1, kRayHeight + 1, car.z + kRayStart + kLookAhead + 1);
  engine::RaycastBatch rays(physics, near, far, SolidMask(), false);
  // Across the road at a few distances: what stands between the rays, and what comes in from
  // the side (walkers on a zebra, cross traffic).
  for (float d = kScanNear; d <= kScanFar; d += kScanStep) {
    // Nearer lines came first: a lane they blocked already has less room than this line can
    // leave it, and once every lane is blocked the farther lines have nothing to add.
    const float blocked = std::max(d - kRayStart - 2, 0.0f);
    if (std::all_of(room_.begin(), room_.end(), [&](float r) { return r <= blocked; })) break;
    const engine::Vec3 origin(left, kRayHeight, car.z + d);
    for (const auto& hit : rays.RaycastAll(origin, engine::kRight, span)) {
      const float x = hit.point.x;
      // Walkers cross the road while the car closes in: give them a wider berth.
      const float berth = kLaneWidth * 0.5f + kHalfCar +
                          (hit.object && hit.object->Layer() == walkerLayer ? kWalkerBerth : 0);
      for (int lane = 0; lane < kLanes; ++lane)
        if (std::fabs(x - LaneX(lane)) < berth)
          room_[size_t(lane)] = std::min(room_[size_t(lane)], std::max(d - kRayStart - 2, 0.0f));
    }
  }
  // Along each lane, at its middle and its edges, as far as the room found so far: a hit
  // beyond it would not lessen the room.
  for (int lane = 0; lane < kLanes; ++lane)
    for (float dx : {-kHalfCar, 0.0f, kHalfCar}) {
      float& room = room_[size_t(lane)];
      const engine::Vec3 origin(LaneX(lane) + dx, kRayHeight, car.z + kRayStart);
      if (auto hit = rays.Raycast(origin, engine::kForward, room))
        room = std::min(room, hit->distance);
    }
  beside_.fill(false);
  for (float d : kBesideLines) {
    const engine::Vec3 origin(left, kRayHeight, car.z + d);
    for (const auto& hit : rays.RaycastAll(origin, engine::kRight, span))
      for (int lane = 0; lane < kLanes; ++lane)
        if (std::fabs(hit.point.x - LaneX(lane)) < kLaneWidth * 0.5f + kHalfCar)
          beside_[size_t(lane)] = true;
  }
  // Pickups are triggers on the default layer: coins, boosts and waiting passengers. They
  // change slowly, so every few frames is enough.
  if (frame % 8 != 0) return;
  engine::RaycastBatch pickups(physics, engine::Vec3(LaneX(0) - 1, 0, car.z + 1),
                               engine::Vec3(LaneX(kLanes - 1) + 1, 2, car.z + 3 + kPickupReach),
                               1u, true);
  for (int lane = 0; lane < kLanes; ++lane) {
    pickup_[size_t(lane)] = std::numeric_limits<float>::infinity();
    const engine::Vec3 origin(LaneX(lane), 1.0f, car.z + 2);
    for (const auto& hit : pickups.RaycastAll(origin, engine::kForward, kPickupReach))
      if (hit.object && hit.object->Layer() == 0) {
        pickup_[size_t(lane)] = hit.distance;
        break;
      }
  }
}

int Autopilot::ChooseLane(engine::Vec3 car) {
  const int current = LaneOf(car.x);
  float best = -std::numeric_limits<float>::infinity();
  int choice = targetLane_;
  for (int lane = 0; lane < kLanes; ++lane) {
    const float room = room_[size_t(lane)];
    float score = room - kChangeCost * float(std::abs(lane - current));
    // A lane behind something right beside the car cannot be reached now.
    const int step = lane >= current ? 1 : -1;
    // Nor one behind a lane the car would reach something in before it is across.
    for (int l = current + step; lane != current && l != lane + step; l += step) {
      const float across = kCrossSeconds * float(std::abs(l - current)) * std::max(speedZ_, 0.0f);
      if (room_[size_t(l)] < kBesideRoom || beside_[size_t(l)] ||
          (l != lane && room_[size_t(l)] < kBesideRoom + across))
        score -= 2 * kLookAhead;
    }
    const float pickup = pickup_[size_t(lane)];
    if (pickup < kPickupReach && room >= kLookAhead * 0.8f)
      score += kPickupBonus + (kPickupReach - pickup) * 0.5f;
    if (lane == targetLane_) score += kStayBonus;
    if (score > best) {
      best = score;
      choice = lane;
    }
  }
  return choice;
}

int Autopilot::LaneOf(float x) {
  return std::clamp(int(std::lround((x - kLeftLaneX) / kLaneWidth)), 0, kLanes - 1);
}

void Autopilot::Steer(engine::Input& input, const engine::Object& car) {
  const engine::Vec3 p = car.Position();
  const float dt = std::max(world_.GetTime().deltaTime, 1e-4f);
  const float vx = haveLastX_ ? (p.x - lastX_) / dt : 0;
  lastX_ = p.x;
  haveLastX_ = true;
  const float wanted =
      std::clamp(kPosGain * (LaneX(targetLane_) - p.x), -kMaxSideSpeed, kMaxSideSpeed);
  const float dx = std::clamp((wanted - vx) * kPixelsPerSpeed, -kMaxDrag, kMaxDrag);
  pointer_.x += dx;
  const float width = float(input.ScreenWidth());
  if (pointer_.x < kEdgeMargin || pointer_.x > width - kEdgeMargin) {
    // Out of room on the glass: lift and put the finger down again in the middle.
    input.ReleasePointer();
    lifted_ = true;
    return;
  }
  input.MovePointer(pointer_);
}

bool Autopilot::Boxed(const engine::Object& car) {
  // Turned away from the road (after a knock): without the finger the car straightens out.
  const engine::Vec3 f = car.Forward();
  const float heading = std::fabs(std::atan2(f.x, f.z)) * 57.2958f;
  if (heading > (coasting_ ? kStraightHeading : kTurnedHeading)) return true;
  const int lane = LaneOf(car.Position().x);
  if (lane != targetLane_) return false;  // on its way out
  // The room it needs grows with its speed: without the engine the car loses about half its
  // speed a second.
  const float need = std::max(kBrakeRoom, kBrakeSeconds * speedZ_);
  const float room = room_[size_t(lane)];
  return coasting_ ? room < need + kGoMargin : room < need;
}

void Autopilot::Feed(long frame, engine::Input& input) {
  if (inner_) inner_->Feed(frame, input);
  if (screens_.Feed(frame, input)) {
    driving_ = false;
    return;
  }
  if (!driving_) {
    if (!screens_.HasScreens() && frame < kFirstTouchFrame) return;
    StartDriving(frame);
  }
  engine::Object* car = FindCar();
  if (!car) return;
  const engine::Vec3 p = car->Position();
  const float dt = world_.GetTime().deltaTime;
  if (haveLastZ_ && dt > 0) speedZ_ = (p.z - lastZ_) / dt;
  lastZ_ = p.z;
  haveLastZ_ = true;
  // A look and a decision thirty times a second, as quick as a player's.
  if (frame % 2 == 0 || !sensed_) {
    Sense(p, frame);
    targetLane_ = ChooseLane(p);
    sensed_ = true;
  }
  // Held up for long (a wreck or road works across its lane): drive out toward the lane with
  // the most room, whatever it costs, for a while.
  stillFrames_ = std::fabs(speedZ_) < kStillSpeed ? stillFrames_ + 1 : 0;
  if (stillFrames_ > kStuckFrames) {
    stillFrames_ = 0;
    escapeFrames_ = kEscapeFrames;
    const int current = LaneOf(p.x);
    int best = current == 0 ? 1 : 0;
    for (int lane = 0; lane < kLanes; ++lane)
      if (lane != current && room_[size_t(lane)] > room_[size_t(best)]) best = lane;
    escapeLane_ = best;
  }
  if (escapeFrames_ > 0) {
    --escapeFrames_;
    targetLane_ = escapeLane_;
    coasting_ = false;
  }
  if (pressed_ && !lifted_ && frame > driveStart_ + 60 && escapeFrames_ == 0) {
    coasting_ = Boxed(*car);
    if (coasting_) {
      // No brake pedal: without the finger the engine stops pushing and the car slows.
      input.ReleasePointer();
      lifted_ = true;
      return;
    }
  } else if (coasting_) {
    coasting_ = Boxed(*car);
    if (coasting_) return;
  }
  if (!pressed_ || lifted_) {
    pointer_ = engine::Vec2(float(input.ScreenWidth()) * 0.5f, float(input.ScreenHeight()) * 0.3f);
    input.PressPointer(pointer_);
    pressed_ = true;
    lifted_ = false;
    return;
  }
  Steer(input, *car);
}

}  // namespace app
