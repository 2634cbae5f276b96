#pragma once
// On the streaming root, the parent of every placed course object. Each frame it switches
// placed objects on as they come within the car's look-ahead distance and removes those the
// car has left far enough behind; after the end line nothing is removed any more.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"

namespace game {

class vehicleController;

class StreamingManager : public engine::Component {
 public:
  engine::Ref<vehicleController> playerCar;  // found at first start

  void Start() override;
  void Update() override;

  static void Fields(engine::FieldList<StreamingManager>& f);
};

}  // namespace game
