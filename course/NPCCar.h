#pragma once
// A traffic car. It drives at a velocity drawn once from its ranges, brakes while something
// is in the sensing volume ahead of it, and once crashed leaves its body to physics for good.
// The object is expected on the layer "NPCCar", with a rigid body and colliders.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody;
}

namespace game {

class vehicleController;

class NPCCar : public engine::Component {
 public:
  float minVelocityZ = 0, maxVelocityZ = 0;  // units per second
  float minVelocityX = 0, maxVelocityX = 0;
  float velocityZ = 0, velocityX = 0;  // drawn at first start
  float curSpeed = 1;                  // speed factor in [0, 1] on both components
  bool isBreakTime = false;            // something is in the sensing volume
  bool crashed = false;                // no longer drives
  bool isCarPassDone = false;          // a near pass with this car has been paid
  engine::Ref<vehicleController> playerCar;
  engine::Ref<engine::Object> NPCCarTriggerTemplate;  // the sensing volume to put on the car

  // First start: full speed, the velocity drawn, the sensing volume attached.
  void Init();

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  static void Fields(engine::FieldList<NPCCar>& f);

 private:
  void Drive(engine::Rigidbody& body);
  void SettleWhenStill(engine::Rigidbody& body);
};

}  // namespace game
