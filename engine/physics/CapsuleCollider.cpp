/*
 * Lists radius and height, bounded below by zero, and an axis number from 0 to 2 after the shared
 * collider fields, and packs them into an unscaled capsule shape.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/ComponentType.h"

namespace engine {

DASHPILE_COMPONENT(CapsuleCollider)

void CapsuleCollider::Fields(FieldList<CapsuleCollider>& f) {
  ColliderFields(f);
  f.Add("radius", &CapsuleCollider::radius, AtLeast(0))
      .Add("height", &CapsuleCollider::height, AtLeast(0))
      .Add("direction", &CapsuleCollider::direction, Between(0, 2));
}

ColliderShape CapsuleCollider::Shape() const {
  return ColliderShape::MakeCapsule(radius, height, direction);
}

}  // namespace engine
