/*
 * Registers the spring's settings after the shared joint fields and measures the gap between its
 * two anchors.
 */
#include "engine/physics/SpringJoint.h"

#include "engine/core/ComponentType.h"
#include "engine/physics/PhysicsBackend.h"

namespace engine {

DASHPILE_COMPONENT(SpringJoint)

void SpringJoint::Fields(FieldList<SpringJoint>& f) {
  JointFields(f);
  f.Add("spring", &SpringJoint::spring)
      .Add("damper", &SpringJoint::damper)
      .Add("minDistance", &SpringJoint::minDistance)
      .Add("maxDistance", &SpringJoint::maxDistance);
}

float SpringJoint::Distance() const {
  JointRecord* r = PhysicsAccess::Record(const_cast<SpringJoint&>(*this));
  // Before the frames are captured there are no anchors to measure, and the answer is 0.
  if (!r || !r->a || !r->framesCaptured) return 0;
  const btVector3 pa = r->a->ObjectPose() * r->frameA.getOrigin();
  // Without a second body, frameB's origin is already a world point.
  const btVector3 pb = r->b ? r->b->ObjectPose() * r->frameB.getOrigin() : r->frameB.getOrigin();
  return float((pb - pa).length());
}

}  // namespace engine
