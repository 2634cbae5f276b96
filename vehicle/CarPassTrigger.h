#pragma once
// One of the car's two near-pass volumes (one ahead of the car, one behind): it tells the car
// what enters and leaves it. A traffic car that enters the back volume while still inside the
// front one, and then leaves the back one, has been passed closely.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"

namespace game {

class vehicleController;

class CarPassTrigger : public engine::Component {
 public:
  bool isForward = false;  // the front volume
  engine::Ref<vehicleController> vehicle;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  static void Fields(engine::FieldList<CarPassTrigger>& f);
};

}  // namespace game
