// Joints: holding under gravity, breaking by load and at 0, springs, limits.
#include <gtest/gtest.h>

#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/SpringJoint.h"
#include "tests/support/PhysicsScenes.h"

using namespace physicsscenes;
using engine::Rigidbody;
using engine::Vec3;

namespace {

TEST(FixedJoint, HoldsABodyUnderGravityToTheWorldAndToAMovingBody) {
  Sim sim;
  Object* held = Box(sim.world, {0, 5, 0});
  held->AddComponent<engine::FixedJoint>();
  Object* carrier = Box(sim.world, {4, 5, 0}, {1, 1, 1}, 5, "Carrier");
  auto* carrierBody = carrier->GetComponent<Rigidbody>();
  carrierBody->isKinematic = true;
  Object* rider = Box(sim.world, {4, 6, 0}, {0.5f, 0.5f, 0.5f}, 1, "Rider");
  rider->AddComponent<engine::FixedJoint>()->connectedBody = carrierBody;
  sim.Simulate(2);
  EXPECT_NEAR(held->Position().y, 5, 0.02f);
  EXPECT_NEAR(glm::dot(held->Up(), Vec3(0, 1, 0)), 1, 1e-3);
  for (int i = 0; i < 50; ++i) {
    carrier->SetPosition(carrier->Position() + Vec3(0, 0, 0.1f));
    sim.Step();
  }
  // Carried along at 5 m/s, one unit above its carrier (lagging a step at most).
  EXPECT_NEAR(rider->Position().y - carrier->Position().y, 1, 0.05f);
  EXPECT_NEAR(rider->Position().z, carrier->Position().z, 0.15f);
}

// A 1 kg box held by a fixed joint; under gravity the load is 9.81 N, and 9.81 N m about an
// anchor 1 m to its side.
struct BreakCase {
  const char* name;
  float breakForce, breakTorque;
  bool gravity;
  Vec3 anchor;
  bool breaks;
};

void PrintTo(const BreakCase& c, std::ostream* os) {
  *os << c.name;
}

class Breaking : public ::testing::TestWithParam<BreakCase> {};

TEST_P(Breaking, JointBreaksWhenItsLoadExceedsTheLimits) {
  const BreakCase& c = GetParam();
  Sim sim;
  Object* box = Box(sim.world, {0, 5, 0});
  auto* rb = box->GetComponent<Rigidbody>();
  rb->useGravity = c.gravity;
  auto* joint = box->AddComponent<engine::FixedJoint>();
  joint->anchor = c.anchor;
  joint->breakForce = c.breakForce;
  joint->breakTorque = c.breakTorque;
  sim.Step(3);
  EXPECT_EQ(box->GetComponent<engine::FixedJoint>() == nullptr, c.breaks);
  sim.Simulate(1);
  EXPECT_EQ(box->Position().y < 3, c.breaks && c.gravity);
  if (!c.breaks) {
    EXPECT_NEAR(glm::length(joint->CurrentForce()), c.gravity ? 9.81f : 0, 0.1f);
    EXPECT_NEAR(glm::length(joint->CurrentTorque()), c.gravity ? 9.81f * c.anchor.x : 0, 0.1f);
  }
}

constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Table, Breaking,
    ::testing::Values(BreakCase{"Unbreakable", kInf, kInf, true, {0, 0, 0}, false},
                      BreakCase{"ForceAboveLoad", 20, kInf, true, {0, 0, 0}, false},
                      BreakCase{"ForceBelowLoad", 5, kInf, true, {0, 0, 0}, true},
                      BreakCase{"TorqueAboveLoad", kInf, 20, true, {1, 0, 0}, false},
                      BreakCase{"TorqueBelowLoad", kInf, 5, true, {1, 0, 0}, true},
                      // 0 breaks at the next step, even without any load.
                      BreakCase{"ZeroForceNoLoad", 0, kInf, false, {0, 0, 0}, true},
                      BreakCase{"ZeroTorqueNoLoad", kInf, 0, false, {0, 0, 0}, true},
                      BreakCase{"SmallForceNoLoad", 0.5f, kInf, false, {0, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Breaking, SettingBreakForceZeroReleasesAHeldBodyAtTheNextStep) {
  Sim sim;
  Object* box = Box(sim.world, {0, 5, 0});
  auto* joint = box->AddComponent<engine::FixedJoint>();
  sim.Simulate(1);
  ASSERT_NEAR(box->Position().y, 5, 0.02f);
  joint->SetBreakForce(0);
  sim.Step();
  EXPECT_EQ(box->GetComponent<engine::FixedJoint>(), nullptr);
  sim.Simulate(1);
  EXPECT_LT(box->Position().y, 1);
}

TEST(Breaking, AJointOfNoStrengthTakesNothingOfTheVelocityGivenWithTheRelease) {
  // Released and thrown in one go, as a crash flings its riders: the joint must not pull the
  // body back in the step in which it lets go.
  Sim sim;
  Object* box = Box(sim.world, {0, 5, 0});
  auto* joint = box->AddComponent<engine::FixedJoint>();
  sim.Simulate(0.5f);
  joint->SetBreakForce(0);
  auto* body = box->GetComponent<Rigidbody>();
  body->SetVelocity(Vec3(0, 0, 10));
  sim.Step();
  EXPECT_NEAR(body->Velocity().z, 10, 1e-3);
  EXPECT_NEAR(box->Position().z, 10 * 0.02f, 1e-3);
}

TEST(SpringJoint, PullsBackUntilItsSpringIsZero) {
  Sim sim;
  Object* bob = Box(sim.world, {0, 10, 0}, {0.5f, 0.5f, 0.5f}, 1, "Bob");
  auto* spring = bob->AddComponent<engine::SpringJoint>();
  spring->spring = 200;
  spring->damper = 10;
  sim.Simulate(3);
  // Hangs where the spring carries its weight: m g / k below the anchor.
  EXPECT_NEAR(bob->Position().y, 10 - 9.81f / 200, 0.01f);
  EXPECT_NEAR(spring->Distance(), 9.81f / 200, 0.01f);
  spring->spring = 0;
  spring->damper = 0;
  sim.Simulate(1);
  EXPECT_LT(bob->Position().y, 6);
}

TEST(SpringJoint, SlackUpToMaxDistanceThenCaught) {
  Sim sim;
  Object* anchor = Box(sim.world, {0, 10, 0}, {0.2f, 0.2f, 0.2f}, 1, "Anchor");
  anchor->GetComponent<Rigidbody>()->isKinematic = true;
  Object* bob = Box(sim.world, {0, 10, 0}, {0.5f, 0.5f, 0.5f}, 1, "Bob");
  auto* spring = bob->AddComponent<engine::SpringJoint>();
  spring->connectedBody = anchor->GetComponent<Rigidbody>();
  spring->spring = 500;
  spring->damper = 20;
  spring->maxDistance = 2;
  sim.Simulate(4);
  EXPECT_NEAR(bob->Position().y, 10 - 2 - 9.81f / 500, 0.02f);
}

// A bone on a fixed parent, twisted one way or the other by a steady torque.
struct TwistCase {
  const char* name;
  float torque;   // N m about the twist axis
  float springy;  // limit spring, N m per radian; 0: a hard limit
  float settle;   // where the twist comes to rest, degrees
};

void PrintTo(const TwistCase& c, std::ostream* os) {
  *os << c.name;
}

// A weightless bone hung by a character joint from a kinematic box.
struct HungBone {
  HungBone() {
    Object* parent = Box(sim.world, {0, 5, 0}, {0.4f, 0.4f, 0.4f}, 1, "Parent");
    parent->GetComponent<Rigidbody>()->isKinematic = true;
    bone = Box(sim.world, {0, 4.5f, 0}, {0.6f, 0.6f, 0.6f}, 10, "Bone");
    rb = bone->GetComponent<Rigidbody>();
    rb->useGravity = false;
    joint = bone->AddComponent<engine::CharacterJoint>();
    joint->connectedBody = parent->GetComponent<Rigidbody>();
  }
  Sim sim;
  Object* bone;
  Rigidbody* rb;
  engine::CharacterJoint* joint;
};

class Twist : public ::testing::TestWithParam<TwistCase> {};

TEST_P(Twist, CharacterJointKeepsItsTwistWithinTheLimits) {
  const TwistCase& c = GetParam();
  HungBone h;
  Sim& sim = h.sim;
  Object* bone = h.bone;
  auto* joint = h.joint;
  joint->anchor = {0, 0.3f, 0};
  joint->axis = {0, 1, 0};
  joint->swingAxis = {1, 0, 0};
  joint->lowTwistLimit = {-20, 0};
  joint->highTwistLimit = {50, 0};
  joint->twistLimitSpring = {c.springy, 2};
  for (int i = 0; i < 250; ++i) {
    bone->GetComponent<Rigidbody>()->AddTorque({0, c.torque, 0});
    sim.Step();
    const float twist = joint->Angles().x;
    // A hard limit stops the twist where it is; a springy one lets it go past.
    if (c.springy == 0) {
      EXPECT_GE(twist, -20 - 1.5f) << "step " << i;
      EXPECT_LE(twist, 50 + 1.5f) << "step " << i;
    }
  }
  EXPECT_NEAR(joint->Angles().x, c.settle, 1.5f);
  EXPECT_NEAR(joint->Angles().y, 0, 1);
  EXPECT_NEAR(joint->Angles().z, 0, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Twist,
    ::testing::Values(TwistCase{"HardHigh", 5, 0, 50}, TwistCase{"HardLow", -5, 0, -20},
                      // 1 N m against 5 N m per radian: held 11.5 degrees past the limit.
                      TwistCase{"SpringyHigh", 1, 5, 50 + 11.5f},
                      TwistCase{"SpringyLow", -1, 5, -20 - 11.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterJoint, LimitSpringChangedAtRunTimeTakesEffect) {
  HungBone h;
  Sim& sim = h.sim;
  auto* rb = h.rb;
  auto* joint = h.joint;
  joint->axis = {0, 1, 0};
  joint->lowTwistLimit = {-10, 0};
  joint->highTwistLimit = {10, 0};
  auto twistFor = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      rb->AddTorque({0, 1, 0});
      sim.Step();
    }
    return joint->Angles().x;
  };
  EXPECT_NEAR(twistFor(150), 10, 1.5f);
  joint->twistLimitSpring = {2, 1};  // soft now: 1 N m holds it 28.6 degrees past
  EXPECT_NEAR(twistFor(400), 10 + 28.6f, 2);
  joint->twistLimitSpring = {20, 1};
  EXPECT_NEAR(twistFor(300), 10 + 2.9f, 1.5f);
}

// A springy swing limit holds whether or not the twist limit is springy too.
TEST(CharacterJoint, ASpringySwingLimitHoldsBesideAHardTwistLimit) {
  HungBone h;
  Sim& sim = h.sim;
  auto* rb = h.rb;
  auto* joint = h.joint;
  joint->anchor = {0, 0.3f, 0};
  joint->axis = {0, 1, 0};
  joint->swingAxis = {1, 0, 0};
  joint->swing1Limit = {20, 0};
  joint->swingLimitSpring = {5, 2};
  for (int i = 0; i < 400; ++i) {
    rb->AddTorque({1, 0, 0});  // about the swing axis
    sim.Step();
  }
  // 1 N m against 5 N m per radian: held 11.5 degrees past the limit.
  EXPECT_NEAR(std::abs(joint->Angles().y), 20 + 11.5f, 2);
  EXPECT_NEAR(joint->Angles().x, 0, 1);
}

TEST(CharacterJoint, ParallelTwistAndSwingAxesStillMakeAJoint) {
  // As the car ties its suspension body: both axes along x, small springy limits.
  Sim sim;
  Object* base = Box(sim.world, {0, 1, 0}, {2, 0.2f, 4}, 100, "Base");
  base->GetComponent<Rigidbody>()->isKinematic = true;
  Object* top = Box(sim.world, {0, 1.3f, 0}, {1.8f, 0.2f, 3.8f}, 10, "Top");
  top->GetComponent<Rigidbody>()->useGravity = false;
  auto* joint = top->AddComponent<engine::CharacterJoint>();
  joint->connectedBody = base->GetComponent<Rigidbody>();
  joint->axis = joint->swingAxis = {1, 0, 0};
  joint->lowTwistLimit = {-0.4f, 1};
  joint->highTwistLimit = {0.4f, 1};
  joint->swing1Limit = {0, 1};
  joint->swing2Limit = {0.4f, 1};
  joint->twistLimitSpring = joint->swingLimitSpring = {15 * 400, 0.4f};
  top->GetComponent<Rigidbody>()->AddTorque({50, 0, 50}, engine::ForceMode::Impulse);
  sim.Simulate(2);
  EXPECT_NEAR(top->Position().y, 1.3f, 0.02f);
  const Vec3 angles = joint->Angles();
  EXPECT_LT(glm::length(angles), 2);
}

TEST(HingeJoint, LimitsAndSpringAboutItsAxis) {
  Sim sim;
  Object* door = Box(sim.world, {0, 1, 0}, {1, 2, 0.1f}, 5, "Door");
  door->GetComponent<Rigidbody>()->useGravity = false;
  auto* hinge = door->AddComponent<engine::HingeJoint>();
  hinge->anchor = {-0.5f, 0, 0};
  hinge->axis = {0, 1, 0};
  hinge->useSpring = true;
  hinge->spring = {20, 5, 30};
  sim.Simulate(4);
  EXPECT_NEAR(hinge->Angle(), 30, 1.5f);
  // The spring now pushes its door against a limit short of its target.
  hinge->useLimits = true;
  hinge->limits = {-10, 10, 0};
  sim.Simulate(3);
  EXPECT_NEAR(hinge->Angle(), 10, 1.5f);
  // The hinge line stays where it was.
  EXPECT_NEAR(glm::distance(door->TransformPoint({-0.5f, 0, 0}), Vec3(-0.5f, 1, 0)), 0, 0.02f);
}

// The benchmark's pile at a smaller size: riders heaped on a moving body stay on it and their
// joints hold together.
class RidingPile : public ::testing::TestWithParam<bool> {};

TEST_P(RidingPile, RagdollsStayOnTheMovingBodyWithTheirJointsTogether) {
  Sim sim;
  Floor(sim.world);
  Object* platform = RagdollPile(sim.world, 4, GetParam());
  StartPile(sim, platform, 6);
  for (int i = 0; i < 100; ++i) {
    DrivePlatform(platform, 6);
    sim.Step();
  }
  EXPECT_GT(platform->Position().z, 15);
  const auto joints = sim.world.FindAll<engine::CharacterJoint>();
  ASSERT_EQ(joints.size(), 4u * 10u);
  for (auto* j : joints) {
    Object& bone = j->Owner();
    Object& parent = j->connectedBody->Owner();
    EXPECT_LT(
        glm::distance(bone.TransformPoint(j->anchor), parent.TransformPoint(j->connectedAnchor)),
        0.05f)
        << bone.Name();
    EXPECT_LT(std::abs(bone.Position().z - platform->Position().z), 3.2f) << bone.Name();
    EXPECT_GT(bone.Position().y, 0.6f) << bone.Name();
  }
}

INSTANTIATE_TEST_SUITE_P(Platform, RidingPile, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Kinematic" : "Dynamic"; });

}  // namespace
