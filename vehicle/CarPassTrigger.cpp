/*
 * Passes on what enters and leaves a near-pass volume to the car, with isForward telling it which
 * volume is reporting; without a linked car the events are dropped.
 */
#include "vehicle/CarPassTrigger.h"

#include "engine/core/ComponentType.h"
#include "vehicle/vehicleController.h"

namespace game {

void CarPassTrigger::OnTriggerEnter(engine::Collider& other) {
  if (vehicle) vehicle->OnCarPassEnter(other, isForward);
}

void CarPassTrigger::OnTriggerExit(engine::Collider& other) {
  if (vehicle) vehicle->OnCarPassExit(other, isForward);
}

void CarPassTrigger::Fields(engine::FieldList<CarPassTrigger>& f) {
  f.Add("isForward", &CarPassTrigger::isForward).Add("vehicle", &CarPassTrigger::vehicle);
}

DASHPILE_COMPONENT(CarPassTrigger)

}  // namespace game
