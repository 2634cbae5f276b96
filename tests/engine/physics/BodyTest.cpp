// Rigid bodies: damping and force modes against the closed-form result, frozen axes, the
// centre of mass, bodies built in steps at run time, scripts moving bodies, sleep.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/PhysicsScenes.h"

using namespace physicsscenes;
using engine::ForceMode;
using engine::Rigidbody;

namespace {

constexpr float kH = engine::Time::kFixedStep;

// sum of k^i for i = 1..n
double GeometricSum(double k, int n) {
  double s = 0, p = 1;
  for (int i = 0; i < n; ++i) s += (p *= k);
  return s;
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  bool everyStep;  // added before every step, or once before the first
  float mass, drag;
  float amount;  // along x
  bool gravity;
};

// Expected x velocity after n steps from rest: v <- k (v + dv_step), k = max(0, 1 - c h).
double Expected(const ForceCase& c, int n) {
  const double k = std::max(0.0, 1.0 - c.drag * kH);
  double perStep = 0, once = 0;
  switch (c.mode) {
    case ForceMode::Force:
      perStep = c.amount * kH / c.mass;
      break;
    case ForceMode::Acceleration:
      perStep = c.amount * kH;
      break;
    case ForceMode::Impulse:
      once = c.amount / c.mass;
      break;
    case ForceMode::VelocityChange:
      once = c.amount;
      break;
  }
  if (!c.everyStep) {
    // A per-step mode used once acts in the first step only.
    const double first = perStep + once;
    return first * std::pow(k, n);
  }
  return (perStep + once) * GeometricSum(k, n);
}

void PrintTo(const ForceCase& c, std::ostream* os) {
  *os << c.name;
}

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, VelocityMatchesClosedForm) {
  const ForceCase& c = GetParam();
  Sim sim;
  Object* o = Sphere(sim.world, {0, 0, 0}, 0.5f, c.mass);
  auto* rb = o->GetComponent<Rigidbody>();
  rb->drag = c.drag;
  rb->useGravity = c.gravity;
  constexpr int kSteps = 40;
  for (int i = 0; i < kSteps; ++i) {
    if (c.everyStep || i == 0) rb->AddForce({c.amount, 0, 0}, c.mode);
    sim.Step();
  }
  EXPECT_NEAR(rb->Velocity().x, Expected(c, kSteps),
              1e-4 * std::max(1.0, std::abs(Expected(c, kSteps))));
  const double k = std::max(0.0, 1.0 - c.drag * kH);
  const double fallSpeed = c.gravity ? -9.81 * kH * GeometricSum(k, kSteps) : 0.0;
  EXPECT_NEAR(rb->Velocity().y, fallSpeed, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ForceModes,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, true, 2, 0, 10, false},
                      ForceCase{"ForceDamped", ForceMode::Force, true, 2, 1.5f, 10, false},
                      ForceCase{"ForceOnce", ForceMode::Force, false, 2, 0.5f, 100, false},
                      ForceCase{"Acceleration", ForceMode::Acceleration, true, 5, 0.8f, 3, false},
                      ForceCase{"Impulse", ForceMode::Impulse, false, 4, 2, 8, false},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, false, 4, 2, 8, false},
                      // Damping past a full stop in one step holds the body, it does not reverse.
                      ForceCase{"OverDamped", ForceMode::VelocityChange, false, 1, 80, 5, false},
                      ForceCase{"GravityAndDrag", ForceMode::Force, true, 1, 0.3f, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Damping, AngularVelocityDecaysByTheSameRule) {
  Sim sim;
  auto* rb = Sphere(sim.world, {0, 0, 0}, 0.5f, 2)->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->angularDrag = 2;
  // A torque of I * 3 rad/s^2 for one step, then coasting.
  rb->AddTorque({0, 3, 0}, ForceMode::Acceleration);
  sim.Step(30);
  const double k = 1 - 2 * kH;
  EXPECT_NEAR(rb->AngularVelocity().y, 3 * kH * std::pow(k, 30), 1e-5);
  EXPECT_NEAR(rb->InertiaTensor().y, 0.4 * 2 * 0.25, 1e-5);  // solid sphere: 2/5 m r^2
}

TEST(FrozenAxes, RotationFrozenAboutXAndZTurnsOnlyAboutY) {
  Sim sim;
  Floor(sim.world);
  Object* o = Box(sim.world, {0, 0.5f, 0}, {1, 1, 2});
  auto* rb = o->GetComponent<Rigidbody>();
  rb->freezeRotationX = rb->freezeRotationZ = true;
  sim.Step();
  rb->AddTorque({30, 20, -30}, ForceMode::Impulse);
  // Pushed off-centre as well, which would tip a free box.
  rb->AddForceAtPosition({0, 0, 40}, o->Position() + engine::Vec3(0.5f, 0.5f, 0),
                         ForceMode::Impulse);
  sim.Simulate(1);
  EXPECT_NEAR(glm::dot(o->Up(), engine::Vec3(0, 1, 0)), 1, 1e-4);
  EXPECT_GT(std::abs(engine::YawOf(o->Forward())), 5);
  EXPECT_FLOAT_EQ(rb->AngularVelocity().x, 0);
  EXPECT_FLOAT_EQ(rb->AngularVelocity().z, 0);
}

// A body already in the simulation takes a newly frozen axis at the next step.
TEST(FrozenAxes, AnAxisFrozenWhileTheBodyRunsHoldsFromTheNextStep) {
  Sim sim;
  Object* o = Sphere(sim.world, {0, 5, 0});
  auto* rb = o->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->angularDrag = 0;
  sim.Step();
  rb->SetAngularVelocity({0, 3, 0});
  sim.Step();
  ASSERT_NEAR(rb->AngularVelocity().y, 3, 1e-4);
  rb->freezeRotationY = true;
  sim.Step();
  EXPECT_FLOAT_EQ(rb->AngularVelocity().y, 0);
}

TEST(FrozenAxes, FrozenPositionAxisStaysAndClearConstraintsFreesIt) {
  Sim sim;
  Object* o = Box(sim.world, {0, 5, 0});
  auto* rb = o->GetComponent<Rigidbody>();
  rb->freezePositionY = true;
  rb->SetVelocity({1, 3, 0});
  sim.Simulate(0.5f);
  EXPECT_FLOAT_EQ(o->Position().y, 5);
  EXPECT_NEAR(o->Position().x, 0.5f, 1e-3);
  rb->ClearConstraints();
  sim.Simulate(0.5f);
  EXPECT_LT(o->Position().y, 4);
}

// A cube tipped 60 degrees onto one edge: with its centre of mass at the middle it falls over
// onto its side; with the centre of mass lowered to its base it stands up again.
struct TipCase {
  const char* name;
  bool lowered;
  float finalUpright;  // dot of the cube's up with world up
};

void PrintTo(const TipCase& c, std::ostream* os) {
  *os << c.name;
}

class TippedCube : public ::testing::TestWithParam<TipCase> {};

TEST_P(TippedCube, CentreOfMassDecidesWhichWayItFalls) {
  Sim sim;
  Floor(sim.world);
  const float tilt = 60 * engine::kDeg2Rad;
  // Lowest corner just above the floor.
  const float h = 0.5f * (std::cos(tilt) + std::sin(tilt)) + 0.01f;
  Object* cube = Box(sim.world, {0, h, 0});
  cube->SetRotation(engine::AngleAxis(60, {0, 0, 1}));
  auto* rb = cube->GetComponent<Rigidbody>();
  if (GetParam().lowered) rb->SetCenterOfMass({0, -0.45f, 0});
  const engine::Vec3 before = cube->Position();
  sim.Step();
  // Moving the centre of mass does not move the object.
  EXPECT_NEAR(glm::distance(cube->Position(), before), 0, 0.02f);
  sim.Simulate(4);
  EXPECT_NEAR(glm::dot(cube->Up(), engine::Vec3(0, 1, 0)), GetParam().finalUpright, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Table, TippedCube,
                         ::testing::Values(TipCase{"CentreOfMassInTheMiddle", false, 0},
                                           TipCase{"CentreOfMassLowered", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CentreOfMass, WorldCentreFollowsTheBodysOwnAxesAndReset) {
  Sim sim;
  Object* o = Box(sim.world, {1, 2, 3}, {2, 1, 1});
  o->SetRotation(engine::AngleAxis(90, {0, 1, 0}));
  auto* rb = o->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->SetCenterOfMass({1, 0, 0});
  EXPECT_EQ(rb->CenterOfMass(), engine::Vec3(1, 0, 0));
  sim.Step();
  const engine::Vec3 w = rb->WorldCenterOfMass();
  EXPECT_NEAR(w.x, 1, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  EXPECT_NEAR(w.z, 2, 1e-5);  // local +x is world -z after the turn
  rb->ResetCenterOfMass();
  EXPECT_NEAR(glm::distance(rb->WorldCenterOfMass(), engine::Vec3(1, 2, 3)), 0, 1e-5);
}

// Built the way the car builds its rig: body first, colliders after, the centre of mass set,
// then one more collider. The set centre of mass stays; the shape grows.
TEST(RunTimeRig, CollidersAddedAfterTheBodyShapeItAndKeepTheSetCentreOfMass) {
  Sim sim;
  Floor(sim.world);
  Object* body = sim.world.CreateObject("Rig");
  body->SetPosition({0, 1, 0});
  auto* rb = AddBody(body, 100);
  rb->freezeRotationX = rb->freezeRotationZ = true;
  for (engine::Vec3 at : {engine::Vec3(-0.8f, 0, -1.2f), engine::Vec3(0.8f, 0, -1.2f),
                          engine::Vec3(-0.8f, 0, 1.2f), engine::Vec3(0.8f, 0, 1.2f)}) {
    Object* wheel = sim.world.CreateObject("Wheel", body);
    wheel->SetLocalPosition(at);
    wheel->AddComponent<engine::SphereCollider>()->radius = 0.3f;
  }
  rb->SetCenterOfMass({0, 0.15f, 0});
  body->AddComponent<engine::BoxCollider>()->size = {1.5f, 0.15f, 1.2f};
  EXPECT_EQ(rb->CenterOfMass(), engine::Vec3(0, 0.15f, 0));
  sim.Simulate(2);
  // Resting on the wheel spheres, not on the box.
  EXPECT_NEAR(body->Position().y, 0.3f, 0.03f);
  EXPECT_EQ(rb->CenterOfMass(), engine::Vec3(0, 0.15f, 0));
  // The shape is the five colliders: a ray down the middle meets the box, one at a wheel the
  // wheel.
  auto mid = sim.physics.Raycast({0, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(mid);
  EXPECT_EQ(mid->object, body);
  EXPECT_EQ(mid->rigidbody, rb);
  auto wheel = sim.physics.Raycast({0.8f, 5, 1.2f}, {0, -1, 0});
  ASSERT_TRUE(wheel);
  EXPECT_EQ(wheel->object->Name(), "Wheel");
  EXPECT_EQ(wheel->rigidbody, rb);
}

TEST(Scripts, SettingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity) {
  Sim sim;
  Object* o = Box(sim.world, {0, 0, 0});
  auto* rb = o->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->SetVelocity({2, 0, 0});
  sim.Step();
  o->SetPosition({10, 0, 0});
  sim.Step();
  EXPECT_NEAR(o->Position().x, 10 + 2 * kH, 1e-4);
  EXPECT_NEAR(rb->Velocity().x, 2, 1e-5);
  // A parent moved by a script takes its child body along.
  Object* parent = sim.world.CreateObject("Parent");
  o->SetParent(parent);
  parent->SetPosition({0, 5, 0});
  sim.Step();
  EXPECT_NEAR(o->Position().y, 5, 1e-4);
}

TEST(Scripts, KinematicPlatformMovedByItsTransformCarriesABox) {
  Sim sim;
  Object* platform = Box(sim.world, {0, 0, 0}, {6, 0.5f, 6}, 10, "Platform");
  platform->GetComponent<Rigidbody>()->isKinematic = true;
  Object* box = Box(sim.world, {0, 0.75f, 0});
  sim.Simulate(0.5f);
  for (int i = 0; i < 50; ++i) {
    platform->SetPosition(platform->Position() + engine::Vec3(0.02f, 0, 0));
    sim.Step();
  }
  // The platform moves 1 m at 1 m/s; friction takes the box along with it.
  EXPECT_NEAR(platform->GetComponent<Rigidbody>()->Velocity().x, 1, 1e-3);
  EXPECT_GT(box->Position().x, 0.8f);
  EXPECT_NEAR(box->Position().y, 0.75f, 0.05f);
}

TEST(Scripts, KinematicMovePositionArrivesAfterTheStep) {
  Sim sim;
  Object* o = Box(sim.world, {0, 0, 0});
  auto* rb = o->GetComponent<Rigidbody>();
  rb->SetKinematic(true);
  sim.Step();
  rb->MovePosition({0, 0, 1});
  EXPECT_EQ(o->Position(), engine::Vec3(0, 0, 0));
  sim.Step();
  EXPECT_NEAR(o->Position().z, 1, 1e-5);
  EXPECT_NEAR(rb->Velocity().z, 1 / kH, 1e-2);
}

TEST(Sleep, SleepHoldsABodyUntilWokenAndAnyPushWakesIt) {
  Sim sim;
  Object* o = Box(sim.world, {0, 5, 0});
  auto* rb = o->GetComponent<Rigidbody>();
  sim.Step();
  rb->Sleep();
  sim.Simulate(0.5f);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_NEAR(o->Position().y, 5, 0.01f);
  rb->AddForce({0, 0, 1});
  EXPECT_FALSE(rb->IsSleeping());
  sim.Simulate(0.5f);
  EXPECT_LT(o->Position().y, 4);
}

TEST(Sleep, BodyAtRestFallsAsleepAndGravityOffStopsTheFall) {
  Sim sim;
  Floor(sim.world);
  Object* o = Box(sim.world, {0, 0.5f, 0});
  auto* rb = o->GetComponent<Rigidbody>();
  sim.Simulate(3);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(sim.physics.ActiveBodyCount(), 0u);

  Object* floating = Box(sim.world, {5, 5, 0});
  auto* frb = floating->GetComponent<Rigidbody>();
  frb->SetUseGravity(false);
  sim.Simulate(0.5f);
  EXPECT_FLOAT_EQ(floating->Position().y, 5);
  // Gravity on again, as a falling pedestrian gets it.
  frb->SetUseGravity(true);
  sim.Simulate(0.5f);
  EXPECT_LT(floating->Position().y, 4);
}

// Colliders on child objects, the body turned: each step writes the body's pose, which moves
// the children in the world but not in the body. That is no change of shape, so nothing is
// rebuilt, and the body comes to rest and sleeps as a plain box does.
TEST(Sleep, ABodyShapedByTurnedChildCollidersFallsAsleepAtRest) {
  Sim sim;
  Floor(sim.world);
  for (float yaw : {0.0f, 17.0f, 37.0f, 123.0f}) {
    Object* o = sim.world.CreateObject("Crate");
    o->SetPositionAndRotation({yaw / 10, 0.6f, 0}, engine::AngleAxis(yaw, engine::kUp));
    auto* rb = AddBody(o, 2);
    for (float x : {-0.3f, 0.3f}) {
      Object* part = sim.world.CreateObject("Part", o);
      part->SetLocalPosition({x, 0.05f, 0.1f});
      part->SetLocalRotation(engine::AngleAxis(11, engine::kForward));
      part->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 1};
    }
    sim.Simulate(4);
    EXPECT_TRUE(rb->IsSleeping()) << "turned by " << yaw;
  }
}

TEST(Activation, DeactivatedBodyLeavesTheSimulationAndReturnsWithItsVelocity) {
  Sim sim;
  Object* o = Box(sim.world, {0, 0, 0});
  auto* rb = o->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->SetVelocity({0, 0, 3});
  sim.Step();
  EXPECT_EQ(sim.physics.BodyCount(), 1u);
  o->SetActive(false);
  sim.Simulate(1);
  EXPECT_EQ(sim.physics.BodyCount(), 0u);
  const float z = o->Position().z;
  o->SetActive(true);
  sim.Step();
  EXPECT_NEAR(o->Position().z, z + 3 * kH, 1e-4);
}

}  // namespace

namespace {

// A small body fired at 300 m/s (6 m a step) at a wall 0.1 thick.
struct SweepCase {
  const char* name;
  bool compound;  // a second collider on a child object, as the car's body has
  bool continuous;
  bool stopped;
};

void PrintTo(const SweepCase& c, std::ostream* os) {
  *os << c.name;
}

class Sweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(Sweep, ContinuousCollisionStopsFastBodiesAtThinWalls) {
  const SweepCase& c = GetParam();
  Sim sim;
  StaticBox(sim.world, {0, 0, 10}, {10, 10, 0.1f}, "Wall");
  Object* shot = Box(sim.world, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1, "Shot");
  if (c.compound) {
    Object* tail = sim.world.CreateObject("Tail", shot);
    tail->SetLocalPosition({0, 0, -0.5f});
    tail->AddComponent<engine::BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
  }
  auto* rb = shot->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->continuousCollision = c.continuous;
  rb->SetVelocity({0, 0, 300});
  sim.Simulate(0.5f);
  EXPECT_EQ(shot->Position().z < 10, c.stopped) << shot->Position().z;
}

INSTANTIATE_TEST_SUITE_P(Table, Sweep,
                         ::testing::Values(SweepCase{"Plain", false, false, false},
                                           SweepCase{"Continuous", false, true, true},
                                           SweepCase{"CompoundPlain", true, false, false},
                                           SweepCase{"CompoundContinuous", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Colliders, BoundsInWorldSpaceAndTheBodyTheyBelongTo) {
  Sim sim;
  Object* body = Box(sim.world, {1, 2, 3}, {2, 1, 1}, 1, "Body");
  body->SetRotation(engine::AngleAxis(90, {0, 1, 0}));
  Object* child = sim.world.CreateObject("Child", body);
  auto* sphere = child->AddComponent<engine::SphereCollider>();
  sphere->radius = 0.5f;
  child->SetLocalScale({2, 1, 1});
  Object* loose = Sphere(sim.world, {0, 0, 0}, 1, 0, "Loose");

  const engine::Bounds box = body->GetComponent<engine::BoxCollider>()->Bounds();
  EXPECT_NEAR(box.size.x, 1, 1e-4);  // turned a quarter: its 2 m side lies along z
  EXPECT_NEAR(box.size.z, 2, 1e-4);
  EXPECT_NEAR(glm::distance(box.center, engine::Vec3(1, 2, 3)), 0, 1e-4);
  EXPECT_NEAR(sphere->Bounds().size.y, 2, 1e-4);  // scaled by the largest axis
  EXPECT_EQ(sphere->AttachedRigidbody(), body->GetComponent<Rigidbody>());
  EXPECT_EQ(loose->GetComponent<engine::Collider>()->AttachedRigidbody(), nullptr);
  // Moved out from under the body, the collider is static.
  child->SetParent(nullptr);
  EXPECT_EQ(sphere->AttachedRigidbody(), nullptr);
  sim.Step();
  auto hit = sim.physics.Raycast(child->Position() + engine::Vec3(0, 5, 0), {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody, nullptr);
}

// A collider put under a body between two steps becomes part of the body's shape at the next
// step, with nothing else asking for the physics in between.
TEST(Colliders, AColliderMovedUnderABodyBetweenStepsShapesItAtTheNextStep) {
  Sim sim;
  Object* body = Box(sim.world, {0, 5, 0});
  auto* rb = body->GetComponent<Rigidbody>();
  rb->isKinematic = true;
  Object* lid = StaticBox(sim.world, {2, 5, 0}, {1, 1, 1}, "Lid");
  sim.Step();
  EXPECT_NEAR(rb->CenterOfMass().x, 0, 1e-5);
  lid->SetParent(body);
  sim.Step();
  EXPECT_EQ(lid->GetComponent<engine::Collider>()->AttachedRigidbody(), rb);
  EXPECT_NEAR(rb->CenterOfMass().x, 1, 1e-5);  // two boxes alike, 2 m apart
}

// A scaled body's child colliders sit where the scale puts them, through a turned, scaled
// object between the two, and the body's shape follows when that object moves.
TEST(Colliders, ChildCollidersOfAScaledBodySitWhereTheScalePutsThem) {
  Sim sim;
  Object* body = sim.world.CreateObject("Body");
  body->SetPositionAndRotation({0, 5, 0}, engine::AngleAxis(90, engine::kUp));
  body->SetLocalScale({2, 2, 2});
  auto* rb = AddBody(body, 1);
  rb->isKinematic = true;
  Object* arm = sim.world.CreateObject("Arm", body);
  arm->SetLocalPosition({0, 0, 1});
  arm->SetLocalRotation(engine::AngleAxis(90, engine::kUp));
  arm->SetLocalScale({1, 1, 0.5f});
  Object* hand = sim.world.CreateObject("Hand", arm);
  hand->SetLocalPosition({0, 0, 2});
  hand->AddComponent<engine::BoxCollider>()->size = {0.4f, 0.3f, 2};  // 0.8 x 0.6 x 2 m scaled
  sim.Step();
  // In the body (0, 0, 1) + turn(90) * (0, 0, 0.5 * 2) = (1, 0, 1); twice that, turned 90.
  const engine::Vec3 expected = hand->Position();
  EXPECT_NEAR(glm::distance(expected, engine::Vec3(2, 5, -2)), 0, 1e-4);
  auto near = [&](engine::Vec3 at) {
    auto hit = sim.physics.Raycast(at + engine::Vec3(0, 3, 0), {0, -1, 0}, 5);
    return hit && hit->object == hand;
  };
  // Turned half round in the world: 0.8 m along x, 2 m along z.
  EXPECT_TRUE(near(expected));
  EXPECT_TRUE(near(expected + engine::Vec3(0.35f, 0, 0)));
  EXPECT_FALSE(near(expected + engine::Vec3(0.45f, 0, 0)));
  EXPECT_TRUE(near(expected - engine::Vec3(0, 0, 0.9f)));
  EXPECT_FALSE(near(expected - engine::Vec3(0, 0, 1.1f)));
  arm->SetLocalPosition({0, 0, 2});
  sim.Step();
  EXPECT_TRUE(near(hand->Position()));
  EXPECT_FALSE(near(expected));
}

}  // namespace
