#pragma once
// The follow rig: an invisible object that tracks the car's top rider (or the car) at a fixed
// offset, sideways and forward without lag and in height through a low-pass filter, and hands
// the camera its passenger offsets.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace game {

class SmoothFollow;

class CarFollow : public engine::Component {
 public:
  engine::Ref<engine::Object> playerCar;  // found at start
  float distance = 0;                     // along forwardVector from the followed point
  engine::Vec3 forwardVector{0, 0, 0};
  engine::Vec3 addPos{0, 0, 0};  // world offset of the followed point
  engine::Ref<SmoothFollow> smoothFollow;
  engine::Vec3 passengerAddPos{0, 0, 0};  // per passenger: y raises the camera, z pulls it back

  // One tracking step.
  void UpdateFollow();

  void Start() override;
  void FixedUpdate() override { UpdateFollow(); }

  static void Fields(engine::FieldList<CarFollow>& f);
};

}  // namespace game
