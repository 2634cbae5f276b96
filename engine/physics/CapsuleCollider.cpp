#include "engine/physics/CapsuleCollider.h"

#include "engine/core/ComponentType.h"

namespace engine {

DASHPILE_COMPONENT(CapsuleCollider)

void CapsuleCollider::Fields(FieldList<CapsuleCollider>& f) {
  ColliderFields(f);
  f.Add("radius", &CapsuleCollider::radius)
      .Add("height", &CapsuleCollider::height)
      .Add("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::Shape() const {
  return ColliderShape::MakeCapsule(radius, height, direction);
}

}  // namespace engine
