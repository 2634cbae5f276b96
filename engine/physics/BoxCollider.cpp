/*
 * Lists the box's size, with a lower bound of zero, after the shared collider fields and passes it
 * on unscaled.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/ComponentType.h"

namespace engine {

DASHPILE_COMPONENT(BoxCollider)

void BoxCollider::Fields(FieldList<BoxCollider>& f) {
  ColliderFields(f);
  f.Add("size", &BoxCollider::size, AtLeast(0));
}

ColliderShape BoxCollider::Shape() const {
  return ColliderShape::MakeBox(size);
}

}  // namespace engine
