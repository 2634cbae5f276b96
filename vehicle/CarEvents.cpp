/*
 * Turns what happens to the car during a run into JSON events, posted to the car's world through
 * engine::PostEvent. Each Post function builds one record from its arguments and from what it
 * reads off the car or item, and changes neither. Hits and rider pay name the touched object
 * through ContactKind, so both use the same words and both accept a null object.
 */
#include "vehicle/CarEvents.h"

#include "course/CourseNPC.h"
#include "course/ItemObject.h"
#include "course/NPCCar.h"
#include "engine/core/Object.h"
#include "engine/core/TraceEvents.h"
#include "game/Layers.h"
#include "vehicle/vehicleController.h"

namespace game {

namespace {

// Without an object the path is written as JSON null, so the key is still present in the event.
nlohmann::json PathOrNull(const engine::Object* obj) {
  return obj ? nlohmann::json(obj->Path()) : nlohmann::json(nullptr);
}

const char* ItemKind(ItemObject::ItemType type) {
  switch (type) {
    case ItemObject::ItemType::Gold:
      return "gold";
    case ItemObject::ItemType::SpeedUp:
      return "speedUp";
    case ItemObject::ItemType::Passenger:
      return "passenger";
  }
  return "item";
}

}  // namespace

std::string ContactKind(const engine::Object* other) {
  if (!other) return "other";
  // Components are tested before layers: a traffic car that is also on the Obstacle layer reports
  // "traffic", not "obstacle".
  if (other->GetComponent<NPCCar>()) return "traffic";
  if (other->GetComponent<CourseNPC>()) return "pedestrian";
  if (layers::IsOn(other, layers::Obstacle)) return "obstacle";
  if (layers::IsOn(other, layers::EndLine)) return "endLine";
  if (layers::IsOn(other, layers::Ground)) return "ground";
  return "other";
}

void PostHit(vehicleController& car, const engine::Object* other, float lifeBefore,
             float lifeAfter) {
  // Both life values come from the caller, who must keep the old one before changing the car's
  // life.
  engine::PostEvent(car.GetWorld(), "hit",
                    {{"path", PathOrNull(other)},
                     {"kind", ContactKind(other)},
                     {"lifeBefore", lifeBefore},
                     {"lifeAfter", lifeAfter}});
}

void PostPickup(vehicleController& car, const ItemObject& item, float speedFactor) {
  const bool passenger = item.itemType == ItemObject::ItemType::Passenger;
  nlohmann::json value = 1;  // a coin
  if (item.itemType == ItemObject::ItemType::SpeedUp) value = speedFactor;
  if (passenger) value = car.addPassengerScore;
  // "taken" reads the car's state at this moment, so a state change made before the call would
  // alter the answer for a passenger.
  engine::PostEvent(car.GetWorld(), "pickup",
                    {{"path", item.Owner().Path()},
                     {"kind", ItemKind(item.itemType)},
                     {"value", value},
                     {"taken", !passenger || car.currentState == vehicleController::State::Run}});
}

void PostNearPass(vehicleController& car, const engine::Object& traffic) {
  engine::PostEvent(car.GetWorld(), "nearPass", {{"path", traffic.Path()}, {"coins", 1}});
}

void PostRiderPay(vehicleController& car, const char* type, const engine::Object* other, int coins,
                  int points) {
  engine::PostEvent(car.GetWorld(), type,
                    {{"path", PathOrNull(other)},
                     {"kind", ContactKind(other)},
                     {"coins", coins},
                     {"points", points}});
}

}  // namespace game
