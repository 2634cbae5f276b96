#pragma once
// Starts the drive on the first touch, for scenes without a stage (the test road).
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"

namespace game {

class vehicleController;

class FirstTouchStart : public engine::Component {
 public:
  engine::Ref<vehicleController> vehicle;  // empty: the first car in the scene

  void Update() override;

  static void Fields(engine::FieldList<FirstTouchStart>& f);
};

}  // namespace game
