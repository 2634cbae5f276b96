/*
 * Lists the joint's axes, limits and springs after the shared joint fields, and reads the current
 * angles back from the Bullet constraint. Without a record or a constraint the angles are zero.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/ComponentType.h"
#include "engine/physics/PhysicsBackend.h"

namespace engine {

DASHPILE_COMPONENT(CharacterJoint)

void CharacterJoint::Fields(FieldList<CharacterJoint>& f) {
  JointFields(f);
  f.Add("axis", &CharacterJoint::axis)
      .Add("swingAxis", &CharacterJoint::swingAxis)
      .Add("lowTwistLimit", &CharacterJoint::lowTwistLimit)
      .Add("highTwistLimit", &CharacterJoint::highTwistLimit)
      .Add("swing1Limit", &CharacterJoint::swing1Limit)
      .Add("swing2Limit", &CharacterJoint::swing2Limit)
      .Add("twistLimitSpring", &CharacterJoint::twistLimitSpring)
      .Add("swingLimitSpring", &CharacterJoint::swingLimitSpring);
}

Vec3 CharacterJoint::Angles() const {
  JointRecord* r = PhysicsAccess::Record(const_cast<CharacterJoint&>(*this));
  if (!r || !r->constraint) return Vec3(0);
  // getAngle returns stored values, so they are worked out from the bodies' present poses first.
  // They are radians: 0.5 becomes about 28.6 degrees.
  r->constraint->calculateTransforms();
  return Vec3(float(r->constraint->getAngle(0)), float(r->constraint->getAngle(1)),
              float(r->constraint->getAngle(2))) *
         kRad2Deg;
}

}  // namespace engine
