#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;   // end to end, caps included
  int direction = 1;  // axis of the capsule in the object's own axes: 0 x, 1 y, 2 z

  static void Fields(FieldList<CapsuleCollider>& f);
  ColliderShape Shape() const override;
};

}  // namespace engine
