#pragma once
// How one limb riding without a body of its own swings on its joint: a spring-damper per joint
// axis (twist, swing 1, swing 2, as its character joint names them) pulling back to the pose
// it rides in, pushed by the turn it is given and kept within the joint's limits.
#include "engine/core/Math.h"

namespace engine {
class CharacterJoint;
}

namespace game {

struct LimbSpring {
  float spring = 50;  // pull back per radian, 1/s^2
  float damper = 4;   // per radian per second, 1/s
};

class LimbSwing {
 public:
  LimbSwing() = default;
  // The joint's axes and limits, in the limb's own axes.
  explicit LimbSwing(const engine::CharacterJoint& joint);

  // One step of `dt` seconds under `push`, an angular acceleration in the limb's own axes.
  void Step(engine::Vec3 push, float dt, const LimbSpring& spring);
  // The turn from the riding pose, in the limb's own axes.
  engine::Quat Turn() const;
  // Twist, swing 1 and swing 2 in radians; each stays within its limits.
  engine::Vec3 Angles() const { return angles_; }
  engine::Vec3 Rates() const { return rates_; }
  // Back at rest in the riding pose.
  void Settle();

 private:
  engine::Vec3 axes_[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // twist, swing 1, swing 2
  engine::Vec3 low_{0}, high_{0};
  engine::Vec3 bounce_{0};
  engine::Vec3 angles_{0}, rates_{0};
};

}  // namespace game
