#include "riders/LimbSwing.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/CharacterJoint.h"

namespace game {

using engine::Vec3;

LimbSwing::LimbSwing(const engine::CharacterJoint& joint) {
  // The joint's own frame: x along its axis, y along the swing axis made square to it.
  Vec3 x = glm::length(joint.axis) > 1e-6f ? glm::normalize(joint.axis) : Vec3(1, 0, 0);
  Vec3 y = joint.swingAxis - x * glm::dot(joint.swingAxis, x);
  if (glm::length(y) < 1e-4f) {
    const Vec3 ref = std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    y = ref - x * glm::dot(ref, x);
  }
  y = glm::normalize(y);
  axes_[0] = x;
  axes_[1] = y;
  axes_[2] = glm::cross(x, y);
  const float s1 = std::abs(joint.swing1Limit.limit) * engine::kDeg2Rad;
  const float s2 = std::abs(joint.swing2Limit.limit) * engine::kDeg2Rad;
  low_ = Vec3(joint.lowTwistLimit.limit * engine::kDeg2Rad, -s1, -s2);
  high_ = Vec3(joint.highTwistLimit.limit * engine::kDeg2Rad, s1, s2);
  bounce_ = Vec3(std::max(joint.lowTwistLimit.bounciness, joint.highTwistLimit.bounciness),
                 joint.swing1Limit.bounciness, joint.swing2Limit.bounciness);
}

void LimbSwing::Step(Vec3 push, float dt, const LimbSpring& spring) {
  for (int i = 0; i < 3; ++i) {
    const float drive = glm::dot(push, axes_[i]) - spring.spring * angles_[i];
    // Damped implicitly, so a stiff damper cannot make it overshoot.
    rates_[i] = (rates_[i] + dt * drive) / (1 + dt * spring.damper);
    angles_[i] += dt * rates_[i];
    if (angles_[i] < low_[i] || angles_[i] > high_[i]) {
      angles_[i] = std::clamp(angles_[i], std::min(low_[i], high_[i]), high_[i]);
      rates_[i] *= -bounce_[i];
    }
  }
}

engine::Quat LimbSwing::Turn() const {
  // Twist first, then the swings, each about the joint's axis as the limb turns.
  auto about = [](float radians, Vec3 axis) { return glm::angleAxis(radians, axis); };
  return about(angles_[0], axes_[0]) * about(angles_[1], axes_[1]) * about(angles_[2], axes_[2]);
}

void LimbSwing::Settle() {
  angles_ = rates_ = Vec3(0);
}

}  // namespace game
