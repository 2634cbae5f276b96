#pragma once
// Keeps its object at a fixed offset from `dest`, taken once at start and applied every
// physics step.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace game {

class CustomFixedJoint : public engine::Component {
 public:
  engine::Ref<engine::Object> dest;  // the object followed
  engine::Vec3 dist{0, 0, 0};        // world units, dest minus own position at start

  void Start() override;
  void FixedUpdate() override;

  static void Fields(engine::FieldList<CustomFixedJoint>& f) {
    f.Add("dest", &CustomFixedJoint::dest).Add("dist", &CustomFixedJoint::dist);
  }
};

}  // namespace game
