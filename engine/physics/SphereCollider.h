#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // scaled by the largest of the object's scale axes

  static void Fields(FieldList<SphereCollider>& f);
  ColliderShape Shape() const override;
};

}  // namespace engine
