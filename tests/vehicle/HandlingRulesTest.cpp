// The handling's fixed rules, one physics step at a time: the forces the step adds (read from
// the body before the engine integrates them), the turn, the sounds, the self-righting test of
// each frame, the rider push after a crash, and the car's code defaults.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/ExpectVec.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/DrivingMath.h"
#include "vehicle/vehicleController.h"

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using game::vehicleController;
using State = vehicleController::State;
namespace vs = vehiclescenario;

namespace {

constexpr float kH = 0.02f;  // the physics step

// A car standing on its wheels with an engine and a skid sound, not yet running.
struct StepFixture : ::testing::Test {
  void SetUp() override {
    vs::Json objects = vs::RoadObjects({});
    vs::CarSpec setup;
    setup.controller = {{"accelSound", "Car/EngineSound"},
                       {"skidSound", "Car/SkidSound"},
                       {"minVelocityZ", 24},
                       {"maxVelocityZ", 24}};
    vs::Json carJson = vs::CarObject(setup);
    for (const char* name : {"EngineSound", "SkidSound"})
      carJson["children"].push_back(
          {{"name", name}, {"components", vs::Json::array({{{"type", "AudioSource"}}})}});
    objects.push_back(carJson);
    vs::LoadScene(world, vs::Scene(objects));
    car = world.FindFirst<vehicleController>();
    ASSERT_NE(car, nullptr);
    vs::RunSeconds(world, 0.3f);
    ASSERT_EQ(car->tiresOnGround, 4);
  }

  // The force one physics step of the car adds to its body.
  Vec3 StepForce() {
    world.GetTime().deltaTime = kH;
    const Vec3 before = car->rbody->PendingForce();
    car->FixedUpdate();
    return car->rbody->PendingForce() - before;
  }
  // Puts the finger down where it is now and lets one step take it as the drag's start.
  void PressAndStep(Vec2 at) {
    world.GetInput().PressPointer(at);
    StepForce();
    world.GetInput().BeginFrame();
  }
  void Face(float degrees) {
    car->physicsBody->SetRotation(engine::AngleAxis(degrees, engine::kUp));
  }

  engine::World world;
  vehicleController* car = nullptr;
};

TEST_F(StepFixture, OffTheFingerTheSideGripPullsAgainstTheSidewaysSpeedWithTheGripOfTheHeading) {
  car->SetState(State::Run);
  struct Case {
    float heading;  // the car's drift angle is 12
    float grip;
  };
  for (const Case c : {Case{0, 100}, Case{11.5f, 100}, Case{-30, 40}, Case{30, 40}}) {
    Face(c.heading);
    const Vec3 right = car->physicsBody->Right();
    car->rbody->SetVelocity(right * 2.0f);  // no forward speed: no downforce
    const Vec3 f = StepForce();
    EXPECT_NEAR(glm::dot(f, right), -90 * c.grip * 2 * kH, 1e-2) << c.heading;
    EXPECT_NEAR(f.y, 0, 1e-3) << c.heading;
  }
}

TEST_F(StepFixture, DownforceGrowsWithTheForwardSpeedEitherWay) {
  car->SetState(State::Run);
  for (float zVel : {3.0f, -3.0f}) {
    car->rbody->SetVelocity(Vec3(0, 0, zVel));
    const Vec3 f = StepForce();
    EXPECT_NEAR(f.y, -5000 * 3 * kH, 1e-2) << zVel;
    EXPECT_NEAR(f.x, 0, 1e-3) << zVel;
  }
}

TEST_F(StepFixture,
       ADragTurnsTwiceTheTurnAmountOnTheGroundAndOneAndAHalfInTheAirAfterStoppingTheYaw) {
  car->SetState(State::Run);
  world.GetInput().PressKey(engine::Key::Space);  // no drive force to tell apart
  struct Case {
    float airTime, factor;
  };
  for (const Case c : {Case{0, 2}, Case{0.1f, 1.5f}}) {
    Face(0);
    PressAndStep(Vec2(270, 300));
    car->rbody->SetVelocity(Vec3(0, 0, 40));  // the turn may reach 0.2 x 40 = 8
    car->rbody->SetAngularVelocity(Vec3(0, 3, 0));
    car->airTime = c.airTime;
    world.GetInput().MovePointer(Vec2(270 + 5.4f, 300));  // a drag of 10 thousandths
    const Vec3 f = StepForce();
    const float turn = 10 * kH * 30;  // inputX x step x LRDragSteering
    EXPECT_NEAR(game::HeadingAngle(car->physicsBody->Forward()), c.factor * turn, 1e-3)
        << c.airTime;
    EXPECT_EQ(car->rbody->AngularVelocity().y, 0) << c.airTime;
    // The sideways push of a held drag has no step factor.
    EXPECT_NEAR(glm::dot(f, car->physicsBody->Right()), 10 * 60, 0.5f) << c.airTime;
    world.GetInput().ReleasePointer();
    world.GetInput().BeginFrame();
  }
}

TEST_F(StepFixture, TheEngineSoundFollowsTheSpeedInRunAndFadesOutsideIt) {
  auto* engineSound = car->accelSound.Get();
  auto* skid = car->skidSound.Get();
  car->SetState(State::Run);
  car->rbody->SetVelocity(Vec3(0, 0, 12));  // half the reference speed of 24
  StepForce();
  EXPECT_FLOAT_EQ(car->AccelSoundVol, 0.5f);
  EXPECT_FLOAT_EQ(engineSound->volume, 0.5f * 0.4f);
  EXPECT_FLOAT_EQ(engineSound->pitch, 1.5f);
  car->rbody->SetVelocity(Vec3(0, 0, 50));
  StepForce();
  EXPECT_FLOAT_EQ(car->AccelSoundVol, 1);
  EXPECT_FLOAT_EQ(engineSound->pitch, 2);

  for (State s : {State::Ready, State::Crash, State::Dead}) {
    car->SetState(s);
    car->AccelSoundVol = 0.55f;
    car->skidSoundVol = 0.3f;
    StepForce();
    EXPECT_FLOAT_EQ(car->AccelSoundVol, 0.45f) << vehicleController::StateName(s);
    EXPECT_FLOAT_EQ(engineSound->volume, 0.45f * 0.4f);
    EXPECT_FLOAT_EQ(engineSound->pitch, 1.45f);
    EXPECT_FLOAT_EQ(skid->volume, 0.3f) << "not scaled by skidVolume outside Run";
  }
  car->AccelSoundVol = 0.05f;
  StepForce();
  EXPECT_EQ(car->AccelSoundVol, 0);
}

TEST_F(StepFixture, PauseSilencesBothLoops) {
  car->accelSound->volume = 0.3f;
  car->skidSound->volume = 0.2f;
  car->Pause();
  EXPECT_EQ(car->accelSound->volume, 0);
  EXPECT_EQ(car->skidSound->volume, 0);
}

TEST_F(StepFixture, InACrashTheDragPushesTheFlungRiderAndLetGoItOnlyKeepsItsSpeedInBounds) {
  Object* hip = world.CreateObject("Hip");
  auto* body = hip->AddComponent<engine::Rigidbody>();
  body->SetUseGravity(false);
  hip->AddComponent<engine::SphereCollider>();
  car->ragdoll = hip;
  car->LRRagdollDragMove = car->LRRagdollDragMoveMax = 0.5f;
  car->SetState(State::Crash);
  PressAndStep(Vec2(270, 300));
  EXPECT_NEAR(body->Velocity().x, 0, 1e-5);
  world.GetInput().MovePointer(Vec2(270 + 2.7f, 300));  // 5 thousandths since the press
  StepForce();
  EXPECT_NEAR(body->Velocity().x, 5 * 0.5f, 1e-4);
  EXPECT_NEAR(body->AngularVelocity().z, -0.03f * 2.5f, 1e-5);
  StepForce();  // Crash does not renew the drag's start: the same push again
  EXPECT_NEAR(body->Velocity().x, 2 * 2.5f, 1e-4);
  world.GetInput().ReleasePointer();
  body->SetVelocity(Vec3(30, 0, 0));
  StepForce();
  EXPECT_NEAR(body->Velocity().x, 10, 1e-4) << "bounded by ragdollMaxVelocityX";

  // Dead: nothing pushes the rider any more.
  car->SetState(State::Dead);
  body->SetVelocity(Vec3(30, 0, 0));
  world.GetInput().PressPointer(Vec2(270, 300));
  StepForce();
  world.GetInput().MovePointer(Vec2(400, 300));
  StepForce();
  EXPECT_NEAR(body->Velocity().x, 30, 1e-4);
}

// --- the self-righting test of each frame ---

struct RightingFixture : StepFixture {
  void FrameCallback(int wheels, float dt = 0.02f) {
    car->touchLB = wheels > 0;
    car->touchLF = wheels > 1;
    car->touchRB = wheels > 2;
    car->touchRF = wheels > 3;
    world.GetTime().deltaTime = dt;
    car->Update();
  }
  // Boxes stacked above the car's body, each one hit by its upward ray.
  void Roof(int boxes) {
    for (int i = 0; i < boxes; ++i) {
      Object* box = world.CreateObject("Roof" + std::to_string(i));
      box->SetPosition(car->physicsBody->Position() + Vec3(0, 1.5f + 0.8f * float(i), 0));
      box->AddComponent<engine::BoxCollider>()->size = {3, 0.3f, 3};
    }
  }
  Vec3 Low() const { return Vec3(0, -5 * car->Owner().LocalScale().y, 0); }
};

TEST_F(RightingFixture, OnItsRoofTheCentreOfMassDropsAndThreeWheelsDownBringItBack) {
  car->rbody->SetVelocity(Vec3(0, 0, 10));  // moving: the stuck rule stays out of it
  // The ray meets the car's own suspension box first.
  auto& physics = world.GetSystem<engine::PhysicsWorld>();
  const Object& body = *car->physicsBody;
  const int own = int(physics.RaycastAll(body.Position(), body.Up(), 5).size());
  ASSERT_LT(own, 3);
  Roof(2 - own);
  FrameCallback(0);
  EXPECT_FALSE(car->roofOnGround) << "two hits are not enough";
  EXPECT_EQ(car->rbody->CenterOfMass(), car->defaultCOG);
  Roof(1);
  FrameCallback(0);
  EXPECT_TRUE(car->roofOnGround);
  EXPECT_EQ(car->rbody->CenterOfMass(), Low());
  FrameCallback(2);
  EXPECT_EQ(car->rbody->CenterOfMass(), Low()) << "two wheels down: no change";
  FrameCallback(3);
  EXPECT_EQ(car->rbody->CenterOfMass(), car->defaultCOG);
  car->autoCorrectRot = false;
  FrameCallback(0);
  EXPECT_EQ(car->rbody->CenterOfMass(), car->defaultCOG) << "no righting without autoCorrectRot";
}

TEST_F(RightingFixture, StuckMeansUnstableForOverFiveSecondsAndSlowerThanTwo) {
  struct Case {
    float unstableBefore, speed;
    bool low;
  };
  const Case cases[] = {{5.0f, 1.9f, true}, {4.97f, 1.9f, false}, {5.0f, 2.1f, false}};
  for (const Case& c : cases) {
    car->rbody->SetCenterOfMass(car->defaultCOG);
    car->rbody->SetVelocity(Vec3(0, 0, c.speed));
    car->unstableTime = c.unstableBefore;
    FrameCallback(2);  // +0.02 s
    EXPECT_EQ(car->rbody->CenterOfMass() == Low(), c.low) << c.unstableBefore << " " << c.speed;
  }
}

// --- code defaults ---

TEST(CarDefaults, AreTheOnesTheCarTemplatesBuildOn) {
  const vehicleController c;
  EXPECT_EQ(c.horsepower, 220);
  EXPECT_EQ(c.horsepowerMax, 220);
  for (float v : {c.LRDragMove, c.LRDragMoveMax, c.LRDragSteering, c.LRDragSteeringMax,
                  c.LRRagdollDragMove, c.LRRagdollDragMoveMax})
    EXPECT_EQ(v, 1000);
  EXPECT_EQ(c.tireGrip, 100);
  EXPECT_EQ(c.MaxLRDragDist, 5);
  EXPECT_TRUE(c.autoCorrectRot);
  EXPECT_EQ(c.minWallX, -100);
  EXPECT_EQ(c.maxWallX, 100);
  EXPECT_EQ(c.wheelHangDistance, 1);
  EXPECT_EQ(c.suspensionLengths, Vec3(0.4f, 0, 0.4f));
  EXPECT_EQ(c.suspensionTension, 15);
  EXPECT_EQ(c.upRagdollCount, 0);
  EXPECT_FLOAT_EQ(c.upRagdollDist, 2.5f);
  EXPECT_EQ(c.ragdollPow, 2);
  EXPECT_FLOAT_EQ(c.ragdollPowAdd, 0.1f);
  EXPECT_EQ(c.ragdollPowLevelUp, 3);
  EXPECT_EQ(c.ragdollMaxVelocityX, 10);
  EXPECT_EQ(c.ragdollMaxVelocityY, 10);
  EXPECT_FLOAT_EQ(c.ragdollAngular, 0.03f);
  EXPECT_FLOAT_EQ(c.ragdollBounceDamping, 0.6f);
  EXPECT_EQ(c.addPassengerScore, 10);
  EXPECT_FLOAT_EQ(c.addPassengerSpeedUp, 0.0075f);
  EXPECT_EQ(c.currentState, State::Ready);
  EXPECT_TRUE(c._isNewState);
  EXPECT_EQ(c.stateTime, 0);
  EXPECT_FALSE(c.isFinish);
  EXPECT_EQ(c.life, 3);
  EXPECT_EQ(c.rank, 1);
  EXPECT_EQ(c.rankStar, -1);
  EXPECT_TRUE(c.passengerList.empty());
  EXPECT_FALSE(c.exRagdollPlayer);
  EXPECT_FALSE(c.ragdoll);
}

}  // namespace
