#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/PhysicsWorld.h"
#include "game/Layers.h"

namespace app {

namespace {

constexpr float kLookAhead = 75;     // how far along each lane the autopilot looks
constexpr float kPickupReach = 45;   // pickups closer than this pull it over
constexpr float kRayHeight = 0.8f;   // above the road: bodies of cars, walkers and obstacles
constexpr float kRayStart = -1.0f;   // from inside the car (its own layers are not cast at),
                                     // so a car touching its nose is still seen
constexpr float kHalfCar = 1.0f;     // rays at the car's edges as well as its middle
constexpr float kChangeCost = 6;     // metres of room a lane change must win per lane
constexpr float kStayBonus = 8;      // keeps it from dithering between equal lanes
constexpr float kPosGain = 1.6f;     // wanted sideways speed per unit off the lane
constexpr float kMaxSideSpeed = 7;   // units per second
constexpr float kPixelsPerSpeed = 5; // drag pixels per unit per second of speed to win
constexpr float kMaxDrag = 28;       // pixels per frame
constexpr float kEdgeMargin = 60;    // pixels: closer to the screen edge, the finger goes back
constexpr float kBesideRoom = 6;     // something this close in a lane is beside the car
constexpr float kBrakeRoom = 9;      // boxed in this close: lift the finger and let it roll
constexpr float kGoRoom = 16;        // ... until this much room is back

float LaneX(int lane) {
  return Autopilot::kLeftLaneX + Autopilot::kLaneWidth * float(lane);
}

}  // namespace

Autopilot::Autopilot(engine::World& world, engine::InputSource* inner)
    : world_(world), inner_(inner) {}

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

float Autopilot::RoomAhead(engine::Vec3 from, float laneX) {
  auto& physics = world_.GetSystem<engine::PhysicsWorld>();
  uint32_t mask = 0;
  for (auto name : {game::layers::NPCCar, game::layers::NPCCharacter, game::layers::Obstacle}) {
    const int l = game::layers::Index(world_, name);
    if (l >= 0) mask |= 1u << l;
  }
  float room = kLookAhead;
  for (float dx : {-kHalfCar, 0.0f, kHalfCar}) {
    const engine::Vec3 origin(laneX + dx, kRayHeight, from.z + kRayStart);
    if (auto hit = physics.Raycast(origin, engine::kForward, kLookAhead, mask, false))
      room = std::min(room, hit->distance);
  }
  return room;
}

float Autopilot::PickupAhead(engine::Vec3 from, float laneX) {
  // Pickups are triggers on the default layer: coins, boosts and waiting passengers.
  auto& physics = world_.GetSystem<engine::PhysicsWorld>();
  const engine::Vec3 origin(laneX, 1.0f, from.z + kRayStart);
  for (const auto& hit : physics.RaycastAll(origin, engine::kForward, kPickupReach, 1u, true))
    if (hit.collider && hit.object && hit.object->Layer() == 0) return hit.distance;
  return std::numeric_limits<float>::infinity();
}

int Autopilot::ChooseLane(engine::Vec3 car) {
  const int current = std::clamp(int(std::lround((car.x - kLeftLaneX) / kLaneWidth)), 0, kLanes - 1);
  float best = -std::numeric_limits<float>::infinity();
  int choice = targetLane_;
  for (int lane = 0; lane < kLanes; ++lane) {
    float room = RoomAhead(car, LaneX(lane));
    float score = room - kChangeCost * float(std::abs(lane - current));
    // A lane behind something right beside the car cannot be reached now.
    const int step = lane >= current ? 1 : -1;
    for (int l = current + step; lane != current && l != lane; l += step)
      if (RoomAhead(car, LaneX(l)) < kBesideRoom) score -= 2 * kLookAhead;
    const float pickup = PickupAhead(car, LaneX(lane));
    if (pickup < kPickupReach && room >= kLookAhead * 0.8f) score += (kPickupReach - pickup) * 0.5f;
    if (lane == targetLane_) score += kStayBonus;
    if (score > best) {
      best = score;
      choice = lane;
    }
  }
  return choice;
}

void Autopilot::Steer(engine::Input& input, const engine::Object& car) {
  const engine::Vec3 p = car.Position();
  const float dt = std::max(world_.GetTime().deltaTime, 1e-4f);
  const float vx = haveLastX_ ? (p.x - lastX_) / dt : 0;
  lastX_ = p.x;
  haveLastX_ = true;
  targetLane_ = ChooseLane(p);
  const float wanted = std::clamp(kPosGain * (LaneX(targetLane_) - p.x), -kMaxSideSpeed, kMaxSideSpeed);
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
  const engine::Vec3 p = car.Position();
  const int lane = std::clamp(int(std::lround((p.x - kLeftLaneX) / kLaneWidth)), 0, kLanes - 1);
  if (lane != targetLane_) return false;  // on its way out
  const float room = RoomAhead(p, LaneX(lane));
  return coasting_ ? room < kGoRoom : room < kBrakeRoom;
}

void Autopilot::Feed(long frame, engine::Input& input) {
  if (inner_) inner_->Feed(frame, input);
  if (frame < kFirstTouchFrame) return;
  engine::Object* car = FindCar();
  if (!car) return;
  if (pressed_ && !lifted_ && frame > kFirstTouchFrame + 60) {
    coasting_ = Boxed(*car);
    if (coasting_) {
      // No brake pedal: without the finger the engine stops pushing and the car slows.
      input.ReleasePointer();
      lifted_ = true;
      return;
    }
  } else if (coasting_) {
    targetLane_ = ChooseLane(car->Position());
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
