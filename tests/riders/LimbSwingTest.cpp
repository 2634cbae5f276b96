// A limb's swing on the rig's own joints: pushed, it turns the way it is pushed and stops at
// the joint's limits; let be, it settles back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/CharacterJoint.h"
#include "riders/CharacterList.h"
#include "riders/LimbSwing.h"
#include "riders/RagdollPlayer.h"
#include "tests/support/RiderScenario.h"

namespace {

using engine::Vec3;

constexpr float kStep = 0.02f;

// The joint of every limb that rides without a body of its own, as the rig has it.
std::vector<const engine::CharacterJoint*> RigJoints(engine::World& world) {
  riderscenario::LoadRiderOnRoof(world);
  auto* rig = world.FindFirst<game::RagdollPlayer>()->selectedCharacterList.Get();
  std::vector<const engine::CharacterJoint*> joints;
  for (auto& pose : rig->limbPoses)
    joints.push_back(pose->Parent()->GetComponent<engine::CharacterJoint>());
  return joints;
}

Vec3 Degrees(const game::LimbSwing& s) {
  return s.Angles() * engine::kRad2Deg;
}

TEST(LimbSwing, AHardPushStopsAtTheJointsLimitsEachWay) {
  engine::World world;
  for (const engine::CharacterJoint* joint : RigJoints(world)) {
    const std::string name = joint->Owner().Name();
    for (float sign : {1.0f, -1.0f}) {
      game::LimbSwing swing(*joint);
      // About the joint's twist axis, then about both swing axes at once.
      const Vec3 x = glm::normalize(joint->axis);
      const Vec3 y = glm::normalize(joint->swingAxis - x * glm::dot(joint->swingAxis, x));
      for (int i = 0; i < 100; ++i) swing.Step(sign * 1e4f * x, kStep, {});
      const float twist = Degrees(swing).x;
      EXPECT_NEAR(twist, sign > 0 ? joint->highTwistLimit.limit : joint->lowTwistLimit.limit,
                  1e-3f)
          << name;
      game::LimbSwing bent(*joint);
      for (int i = 0; i < 100; ++i) bent.Step(sign * 1e4f * (y + glm::cross(x, y)), kStep, {});
      EXPECT_NEAR(Degrees(bent).y, sign * joint->swing1Limit.limit, 1e-3f) << name;
      EXPECT_NEAR(Degrees(bent).z, sign * joint->swing2Limit.limit, 1e-3f) << name;
    }
  }
}

// The joint's frame as the physics builds it: the twist axis, the swing axis made square to
// it (another when the two are parallel), and the third axis completing them.
struct Frame {
  Vec3 axis, swingAxis;
  Vec3 twist, swing1, swing2;
};

TEST(LimbSwing, TurnsAboutTheJointsOwnFrame) {
  const Frame frames[] = {
      {{0, 3, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {{0, 1, 0}, {0, 2, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, 0, 1}, {1, 1, 1}, {0, 0, 1}, {0.7071068f, 0.7071068f, 0}, {-0.7071068f, 0.7071068f, 0}},
  };
  engine::World world;
  auto* joint = world.CreateObject("Limb")->AddComponent<engine::CharacterJoint>();
  joint->lowTwistLimit.limit = -80;
  joint->highTwistLimit.limit = 80;
  joint->swing1Limit.limit = joint->swing2Limit.limit = 80;
  const game::LimbSpring spring{100, 20};
  for (const Frame& f : frames) {
    joint->axis = f.axis;
    joint->swingAxis = f.swingAxis;
    const Vec3 axes[] = {f.twist, f.swing1, f.swing2};
    for (int k = 0; k < 3; ++k) {
      game::LimbSwing swing(*joint);
      for (int i = 0; i < 300; ++i) swing.Step(30.0f * axes[k], kStep, spring);
      for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(swing.Angles()[j], j == k ? 0.3f : 0.0f, 1e-3f)
            << "axis " << f.axis.x << f.axis.y << f.axis.z << " push " << k << " angle " << j;
      EXPECT_NEAR(glm::dot(glm::axis(swing.Turn()), axes[k]), 1, 1e-4f) << k;
    }
  }
}

TEST(LimbSwing, ALightPushBendsItThatWayAndItSettlesBackWhenLetBe) {
  engine::World world;
  const engine::CharacterJoint& knee = *RigJoints(world).back();
  game::LimbSwing swing(knee);
  const Vec3 x = glm::normalize(knee.axis);
  const game::LimbSpring spring{100, 6};
  for (int i = 0; i < 200; ++i) swing.Step(50.0f * x, kStep, spring);
  EXPECT_NEAR(swing.Angles().x, 0.5f, 1e-3f) << "held where the spring meets the push";
  EXPECT_NEAR(swing.Rates().x, 0, 1e-3f);
  // The turn shown is that bend about the joint's axis.
  EXPECT_NEAR(glm::angle(swing.Turn()), 0.5f, 1e-4f);
  EXPECT_NEAR(glm::dot(glm::axis(swing.Turn()), x), 1, 1e-4f);
  float overshoot = 0;
  for (int i = 0; i < 200; ++i) {
    swing.Step(Vec3(0), kStep, spring);
    overshoot = std::min(overshoot, swing.Angles().x);
  }
  EXPECT_NEAR(swing.Angles().x, 0, 1e-3f);
  EXPECT_GE(overshoot, -1e-6f) << "the knee stops at straight, its limit";
  swing.Settle();
  EXPECT_EQ(swing.Turn(), engine::Identity());
}

}  // namespace
