// Drawing between physics steps: bodies are drawn at their pose interpolated between the last
// two steps, while game code keeps seeing the stepped pose.
#include <gtest/gtest.h>

#include "engine/core/ComponentType.h"
#include "engine/render/Camera.h"
#include "tests/support/ExpectVec.h"
#include "tests/support/PhysicsScenes.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/vehicleController.h"

using namespace physicsscenes;
using engine::Mat4;
using engine::Quat;
using engine::Vec3;
using testsupport::ExpectVecNear;

namespace {

constexpr float kFrame = 1.0f / 60.0f;  // drawn at 60 Hz, simulated at 50

Vec3 DrawPosition(const Object* o) {
  return Vec3(o->DrawMatrix()[3]);
}

// Records the stepped pose of an object after every physics step.
struct StepLog {
  Sim& sim;
  Object* obj;
  long steps = 0;
  Vec3 before{0}, after{0};
  Quat turnBefore{1, 0, 0, 0}, turnAfter{1, 0, 0, 0};
  // Frames until one ends part-way between two steps right after a step.
  void FrameBetweenSteps() {
    for (int i = 0; i < 10; ++i) {
      const Vec3 p = obj->Position();
      const Quat q = obj->Rotation();
      sim.world.Frame(kFrame);
      if (sim.world.StepCount() == steps + 1 && sim.world.StepFraction() > 0.1f) {
        steps = sim.world.StepCount();
        before = p;
        turnBefore = q;
        after = obj->Position();
        turnAfter = obj->Rotation();
        return;
      }
      steps = sim.world.StepCount();
    }
    FAIL() << "no frame ended between two steps";
  }
};

TEST(Interpolation, ADrawnPoseLiesBetweenTheTwoSteppedPoses) {
  Sim sim;
  Object* ball = Sphere(sim.world, {0, 10, 0}, 0.5f, 1, "Ball");
  auto* body = ball->GetComponent<engine::Rigidbody>();
  body->useGravity = false;
  body->SetVelocity({3, 0, 0});
  body->SetAngularVelocity({0, 2, 0});
  Object* mark = sim.world.CreateObject("Mark", ball);  // a look on the body, say
  mark->SetLocalPosition({0, 1, 0});
  StepLog log{sim, ball};
  sim.world.Frame(kFrame);
  for (int round = 0; round < 3; ++round) {
    log.FrameBetweenSteps();
    const float f = sim.world.StepFraction();
    ASSERT_GT(f, 0);
    ASSERT_LT(f, 1);
    ASSERT_GT(log.after.x, log.before.x);
    const Vec3 drawn = DrawPosition(ball);
    EXPECT_GT(drawn.x, log.before.x);
    EXPECT_LT(drawn.x, log.after.x);
    EXPECT_NEAR(drawn.x, log.before.x + f * (log.after.x - log.before.x), 1e-4);
    // The turn lies between as well: the angle from the earlier pose is the fraction of the step's.
    const Quat drawnTurn = glm::quat_cast(Mat4(glm::mat3(ball->DrawMatrix())));
    const float whole = glm::angle(log.turnAfter * glm::inverse(log.turnBefore));
    const float part = glm::angle(drawnTurn * glm::inverse(log.turnBefore));
    EXPECT_NEAR(part, f * whole, 1e-3);
    // Game code sees the stepped pose; the body's children are drawn with it.
    ExpectVecNear(ball->Position(), log.after);
    ExpectVecNear(DrawPosition(mark), drawn + drawnTurn * Vec3(0, 1, 0), 1e-4f);
    ExpectVecNear(mark->Position(), log.after + log.turnAfter * Vec3(0, 1, 0), 1e-4f);
  }
}

// Moves its object in the frame update, after the steps.
struct Mover : engine::Component {
  bool on = false;
  void Update() override {
    if (on) Owner().SetPosition(Owner().Position() + Vec3(0, 0, 1));
  }
};
DASHPILE_COMPONENT(Mover)

TEST(Interpolation, WhatNoStepMovedIsDrawnWhereItIs) {
  Sim sim;
  Object* ball = Sphere(sim.world, {0, 10, 0}, 0.5f, 1, "Ball");
  ball->GetComponent<engine::Rigidbody>()->useGravity = false;
  ball->GetComponent<engine::Rigidbody>()->SetVelocity({3, 0, 0});
  auto* mover = ball->AddComponent<Mover>();
  Object* post = StaticBox(sim.world, {5, 0, 0}, {1, 1, 1}, "Post");
  Object* plain = sim.world.CreateObject("Plain");
  plain->SetPosition({1, 2, 3});
  StepLog log{sim, ball};
  log.FrameBetweenSteps();
  EXPECT_NE(ball->DrawMatrix(), ball->LocalToWorld());  // interpolated
  EXPECT_EQ(post->DrawMatrix(), post->LocalToWorld());
  EXPECT_EQ(plain->DrawMatrix(), plain->LocalToWorld());

  // A script that puts the body somewhere after the step: drawn there, not on the way.
  mover->on = true;
  log.FrameBetweenSteps();
  EXPECT_EQ(ball->DrawMatrix(), ball->LocalToWorld());
  mover->on = false;

  // A body that no step moves any more (asleep) is drawn at rest.
  Floor(sim.world);
  Object* crate = Box(sim.world, {0, 0.5f, 20}, {1, 1, 1}, 1, "Crate");
  auto* crateBody = crate->GetComponent<engine::Rigidbody>();
  for (int i = 0; i < 600 && !crateBody->IsSleeping(); ++i) sim.world.Frame(kFrame);
  ASSERT_TRUE(crateBody->IsSleeping());
  StepLog crateLog{sim, crate};
  crateLog.steps = sim.world.StepCount();
  crateLog.FrameBetweenSteps();
  EXPECT_EQ(crate->DrawMatrix(), crate->LocalToWorld());
}

// Follows its target in every fixed step, as the chase cameras do.
struct StepFollower : engine::Component {
  engine::Object* target = nullptr;
  bool inUpdate = false;
  void FixedUpdate() override {
    if (!inUpdate) Owner().SetPosition(target->Position() + Vec3(0, 2, -6));
  }
  void Update() override {
    if (inUpdate) Owner().SetPosition(target->Position() + Vec3(0, 2, -6));
  }
};
DASHPILE_COMPONENT(StepFollower)

// A camera moved in fixed steps is drawn from between its steps too, so what it follows keeps
// still on screen instead of shaking against it.
TEST(Interpolation, ACameraMovedInFixedStepsViewsFromBetweenItsSteps) {
  Sim sim;
  Object* ball = Sphere(sim.world, {0, 10, 0}, 0.5f, 1, "Ball");
  ball->GetComponent<engine::Rigidbody>()->useGravity = false;
  ball->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 12});
  Object* eye = sim.world.CreateObject("Eye");
  auto* camera = eye->AddComponent<engine::Camera>();
  auto* follow = eye->AddComponent<StepFollower>();
  follow->target = ball;
  StepLog log{sim, eye};
  log.FrameBetweenSteps();  // the first step puts it behind the ball
  log.FrameBetweenSteps();
  ASSERT_GT(log.after.z, log.before.z);
  const Vec3 drawn = eye->DrawPosition();
  EXPECT_GT(drawn.z, log.before.z);
  EXPECT_LT(drawn.z, log.after.z);
  // The followed body sits where it did relative to the camera, as drawn.
  ExpectVecNear(DrawPosition(ball) - drawn, ball->Position() - eye->Position(), 1e-3f);
  // The view is the one from the drawn pose.
  const Mat4 pose = glm::translate(Mat4(1), drawn) * glm::mat4_cast(eye->DrawRotation());
  const Mat4 view = camera->ViewMatrix();
  const Vec3 origin = Vec3(glm::inverse(view) * engine::Vec4(0, 0, 0, 1));
  ExpectVecNear(origin, Vec3(pose[3]), 1e-3f);

  // Moved in the frame update instead, it is drawn where it is.
  follow->inUpdate = true;
  log.FrameBetweenSteps();
  ExpectVecNear(eye->DrawPosition(), eye->Position());
  // And one that is no camera is not interpolated at all.
  Object* prop = sim.world.CreateObject("Prop");
  auto* propFollow = prop->AddComponent<StepFollower>();
  propFollow->target = ball;
  StepLog propLog{sim, prop};
  propLog.steps = sim.world.StepCount();
  propLog.FrameBetweenSteps();
  ExpectVecNear(prop->DrawPosition(), prop->Position());
}

// The game's own drive: drawn at 60 frames a second over 50 steps, the car advances by about
// the same distance every frame, and the chase view keeps the same distance behind it, where
// the stepped poses advance by nothing in one frame out of six.
TEST(Interpolation, OnTheTestRoadTheCarAndItsViewAdvanceEvenlyAsDrawn) {
  namespace vs = vehiclescenario;
  engine::World world;
  vs::Finger finger(world);
  world.LoadSceneFile(vs::TestRoadPath());
  auto* car = world.FindFirst<game::vehicleController>();
  ASSERT_NE(car, nullptr);
  finger.Down({270, 300});
  vs::RunFrames(world, 150);               // up to speed
  const Object& body = *car->vehicleBody;  // the car as seen
  const Object& wheels = *car->wheels;
  const Object* view = &world.FindFirst<engine::Camera>()->Owner();
  float drawnLo = 1e9f, drawnHi = 0, steppedLo = 1e9f;
  float gapLo = 1e9f, gapHi = -1e9f;
  Vec3 lastDrawn = body.DrawPosition(), lastStepped = body.Position();
  for (int i = 0; i < 60; ++i) {
    world.Frame(vs::kFrame);
    const Vec3 drawn = body.DrawPosition(), stepped = body.Position();
    drawnLo = std::min(drawnLo, std::abs(drawn.z - lastDrawn.z));
    drawnHi = std::max(drawnHi, std::abs(drawn.z - lastDrawn.z));
    steppedLo = std::min(steppedLo, std::abs(stepped.z - lastStepped.z));
    const float gap = glm::length(drawn - view->DrawPosition());
    // The wheels, put on the physics body's pose in the frame update, are drawn with it.
    EXPECT_NEAR(glm::length(wheels.DrawPosition() - drawn),
                glm::length(wheels.Position() - stepped), 0.02f);
    gapLo = std::min(gapLo, gap);
    gapHi = std::max(gapHi, gap);
    lastDrawn = drawn;
    lastStepped = stepped;
  }
  ASSERT_GT(drawnHi, 0.1f);  // moving
  EXPECT_EQ(steppedLo, 0);   // the judder drawing would show without interpolation
  EXPECT_GT(drawnLo, 0.8f * drawnHi);
  EXPECT_LT(gapHi - gapLo, 0.2f * drawnHi);
}

}  // namespace
