/*
 * Moves its object after the car's top rider, or after the car itself when there is none. Start
 * finds the car, jumps to it and links the car and the camera's SmoothFollow to this object; until
 * a car is set, UpdateFollow does nothing.
 */
#include "vehicle/CarFollow.h"

#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "vehicle/SmoothFollow.h"
#include "vehicle/vehicleController.h"

namespace game {

using engine::Vec3;

namespace {
// Share of the remaining height gap closed per physics step.
constexpr float kHeightFollow = 0.15f;
}  // namespace

void CarFollow::Start() {
  auto* car = GetWorld().FindFirst<vehicleController>();
  if (!car) return;  // nothing to follow yet: the shop may bring a car later
  playerCar = &car->Owner();
  Owner().SetPosition(car->Owner().Position());
  car->carFollow = this;
  if (smoothFollow) smoothFollow->target = &Owner();
}

void CarFollow::UpdateFollow() {
  engine::Object* car = playerCar.Get();
  if (!car) return;
  Vec3 followed = car->Position();
  auto* controller = car->GetComponent<vehicleController>();
  if (controller && controller->ragdoll) followed = controller->ragdoll->Position();

  const size_t passengers = controller ? controller->passengerList.size() : 0;
  if (passengers > 0 && smoothFollow) {
    smoothFollow->heightAdd = passengerAddPos.y * float(passengers);
    smoothFollow->distanceAdd = passengerAddPos.z * float(passengers);
  }

  const float len = glm::length(forwardVector);
  // A zero forwardVector, the default, has no direction; it drops the distance from the goal
  // instead of dividing by zero.
  const Vec3 dir = len > 1e-5f ? forwardVector / len : Vec3(0);
  const Vec3 goal = followed + addPos + dir * distance;
  Vec3 p = Owner().Position();
  // Only the height keeps this filtered value: a gap of 1 shrinks to 0.85, then to about 0.72. The
  // next two lines put x and z straight on the goal.
  p += (goal - p) * kHeightFollow;
  p.x = goal.x;
  p.z = goal.z;
  Owner().SetPosition(p);
}

void CarFollow::Fields(engine::FieldList<CarFollow>& f) {
  f.Add("playerCar", &CarFollow::playerCar);
  f.Add("distance", &CarFollow::distance);
  f.Add("forwardVector", &CarFollow::forwardVector);
  f.Add("addPos", &CarFollow::addPos);
  f.Add("smoothFollow", &CarFollow::smoothFollow);
  f.Add("passengerAddPos", &CarFollow::passengerAddPos);
  f.Method("UpdateFollow", &CarFollow::UpdateFollow);
}

DASHPILE_COMPONENT(CarFollow)

}  // namespace game
