#pragma once
// The chase camera: follows the car at an offset (in the car's own axes or the world's), looks
// at its physics body and widens its field of view with the car's forward speed.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace game {

class cam : public engine::Component {
 public:
  // The car it follows. Left unset (or when the shop swaps the car), it follows the scene's
  // first car.
  engine::Ref<engine::Object> carObj;
  engine::Vec3 lookAtOffset{0, 0, 0};     // world offset of the look-at point
  engine::Vec3 followPosition{0, 2, -5};  // offset from the car
  bool useCarRotation = true;             // offset measured along the car's own axes
  float followSpeed = 5;                  // per second
  float FieldOfViewEffect = 0;            // degrees per unit of forward speed

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // The field of view for a forward speed: widened by the speed, never below the initial
  // view, never above 2.5 times it.
  static float FieldOfViewFor(float initFOV, float zVel, float effect);

  static void Fields(engine::FieldList<cam>& f);

 private:
  engine::Object* Car();

  engine::Ref<engine::Object> lookPos;
  engine::Vec3 goalPos{0, 0, 0};
  engine::Camera* myCam = nullptr;
  float initFOV = 0;
};

}  // namespace game
