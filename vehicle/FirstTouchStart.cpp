/*
 * On a pointer press, moves the linked or first found car from Ready to Run and disables itself; a
 * press while no car exists leaves it waiting for the next.
 */
#include "vehicle/FirstTouchStart.h"

#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "vehicle/vehicleController.h"

namespace game {

void FirstTouchStart::Update() {
  if (!GetInput().PointerWentDown()) return;
  if (!vehicle) vehicle = GetWorld().FindFirst<vehicleController>();
  if (!vehicle) return;
  if (vehicle->currentState == vehicleController::State::Ready)
    vehicle->SetState(vehicleController::State::Run);
  SetEnabled(false);
}

void FirstTouchStart::Fields(engine::FieldList<FirstTouchStart>& f) {
  f.Add("vehicle", &FirstTouchStart::vehicle);
}

DASHPILE_COMPONENT(FirstTouchStart)

}  // namespace game
