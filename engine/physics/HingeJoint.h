#pragma once
// Turns about one axis through the anchor; optional angle limits and a spring towards a
// target angle.
#include "engine/physics/Joint.h"
#include "engine/physics/JointLimits.h"

namespace engine {

class HingeJoint : public Joint {
 public:
  Vec3 axis{1, 0, 0};  // in the own object's axes
  bool useLimits = false;
  JointLimits limits;  // degrees
  bool useSpring = false;
  JointSpring spring;  // targetPosition in degrees

  static void Fields(FieldList<HingeJoint>& f);
  // Current angle about the axis, degrees, 0 at the pose the joint started from.
  float Angle() const;
};

}  // namespace engine
