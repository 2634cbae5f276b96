#pragma once
// Brings the contacts and trigger entries of one of the car's bodies to the car.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"

namespace game {

class vehicleController;

class VehicleCollision : public engine::Component {
 public:
  engine::Ref<vehicleController> vehicle;

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Fields(engine::FieldList<VehicleCollision>& f);
};

}  // namespace game
