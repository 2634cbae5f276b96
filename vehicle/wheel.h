#pragma once
// One wheel's contact sensor: a ray down from its contact sphere tells the car whether this
// wheel is on the ground, moves the visible wheel up and down as a simple suspension and spins
// it with the car's forward speed.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace game {

class wheel : public engine::Component {
 public:
  engine::Ref<engine::Object> vehicleObj;  // the car object
  engine::Ref<engine::Object> wheelObj;    // the visible wheel
  bool wheelLB = false, wheelLF = false, wheelRB = false, wheelRF = false;
  float wheelHangDistance = 1;
  float radius = 0;                     // of the contact sphere, read when first enabled
  float suspensionRange = 0;            // radius * 0.5 * wheelHangDistance
  engine::Vec3 WheelstartPos{0, 0, 0};  // rest position of the visible wheel (parent's axes)
  engine::Vec3 goalPos{0, 0, 0};
  bool touchGround = false;

  void Start() override;
  void Update() override;

  static void Fields(engine::FieldList<wheel>& f);

 private:
  void setTouchGround(bool value);
};

}  // namespace game
