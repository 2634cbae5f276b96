#pragma once
// The main camera: chases its target (the follow rig) from behind and above, turning with the
// target's heading and pulling back and up as the rider stack grows.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace game {

// The signed turn in degrees from heading `from` to heading `to` the short way round,
// in [-180, 180].
float ShortestTurn(float from, float to);

class SmoothFollow : public engine::Component {
 public:
  engine::Ref<engine::Object> target;
  float distance = 10;    // horizontal distance behind the target
  float height = 5;       // above the target
  float distanceAdd = 0;  // written by the rig from the passenger count
  float heightAdd = 0;
  float rotationDamping = 0;  // per second: how fast the heading follows the target's
  float heightDamping = 0;    // per second: how fast the height follows

  // One chasing step; does nothing without a target.
  void UpdateFollow();

  void FixedUpdate() override { UpdateFollow(); }

  static void Fields(engine::FieldList<SmoothFollow>& f);
};

}  // namespace game
