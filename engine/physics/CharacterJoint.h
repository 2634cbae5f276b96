#pragma once
// A ball joint for limbs: twist about `axis` between lowTwistLimit and highTwistLimit, swing
// about `swingAxis` up to swing1Limit and about the third axis up to swing2Limit (degrees,
// either side). With a limit spring the limits give way and pull back instead of stopping dead.
// Spring values changed at run time take effect at the next step.
#include "engine/physics/Joint.h"
#include "engine/physics/JointLimits.h"

namespace engine {

class CharacterJoint : public Joint {
 public:
  Vec3 axis{1, 0, 0};       // twist axis, own object's axes
  Vec3 swingAxis{0, 1, 0};  // swing 1 axis; made perpendicular to `axis` (any one if parallel)
  SoftJointLimit lowTwistLimit{-20, 0};
  SoftJointLimit highTwistLimit{70, 0};
  SoftJointLimit swing1Limit{40, 0};
  SoftJointLimit swing2Limit{40, 0};
  SoftJointLimitSpring twistLimitSpring;
  SoftJointLimitSpring swingLimitSpring;

  static void Fields(FieldList<CharacterJoint>& f);
  // Current angles in degrees, relative to the start pose: twist, swing 1, swing 2.
  Vec3 Angles() const;
};

}  // namespace engine
