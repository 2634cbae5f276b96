/*
 * Lists the hinge's axis, limits and spring after the shared joint fields, and reads its angle
 * from the Bullet constraint, or 0 without one.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/ComponentType.h"
#include "engine/physics/PhysicsBackend.h"

namespace engine {

DASHPILE_COMPONENT(HingeJoint)

void HingeJoint::Fields(FieldList<HingeJoint>& f) {
  JointFields(f);
  f.Add("axis", &HingeJoint::axis)
      .Add("useLimits", &HingeJoint::useLimits)
      .Add("limits", &HingeJoint::limits)
      .Add("useSpring", &HingeJoint::useSpring)
      .Add("spring", &HingeJoint::spring);
}

float HingeJoint::Angle() const {
  JointRecord* r = PhysicsAccess::Record(const_cast<HingeJoint&>(*this));
  if (!r || !r->constraint) return 0;
  // Brings the stored angle up to date with the bodies' poses before it is read.
  r->constraint->calculateTransforms();
  return float(r->constraint->getAngle(0)) * kRad2Deg;
}

}  // namespace engine
