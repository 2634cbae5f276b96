/*
 * Passes collision and trigger callbacks of the object it sits on to the linked car's OnColl and
 * HandleTrigger, and drops them while no car is linked.
 */
#include "vehicle/VehicleCollision.h"

#include "engine/core/ComponentType.h"
#include "vehicle/vehicleController.h"

namespace game {

void VehicleCollision::OnCollisionEnter(const engine::Collision& collision) {
  if (vehicle) vehicle->OnColl(collision);
}

void VehicleCollision::OnTriggerEnter(engine::Collider& other) {
  if (vehicle) vehicle->HandleTrigger(other);
}

void VehicleCollision::Fields(engine::FieldList<VehicleCollision>& f) {
  f.Add("vehicle", &VehicleCollision::vehicle);
}

DASHPILE_COMPONENT(VehicleCollision)

}  // namespace game
