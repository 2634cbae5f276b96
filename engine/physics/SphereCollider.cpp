/*
 * Registers the radius, bounded below by zero, beside the shared collider fields and builds the
 * sphere shape from it.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/ComponentType.h"

namespace engine {

DASHPILE_COMPONENT(SphereCollider)

void SphereCollider::Fields(FieldList<SphereCollider>& f) {
  ColliderFields(f);
  f.Add("radius", &SphereCollider::radius, AtLeast(0));
}

ColliderShape SphereCollider::Shape() const {
  return ColliderShape::MakeSphere(radius);
}

}  // namespace engine
