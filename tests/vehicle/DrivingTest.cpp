// The car's handling on a real road with real physics: drive, drag steering and its limits,
// the heading's return, the walls, the air rules and self-righting.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/DrivingMath.h"
#include "vehicle/vehicleController.h"

using engine::Vec2;
using engine::Vec3;
using game::vehicleController;
using State = vehicleController::State;
namespace vs = vehiclescenario;

namespace {

float Heading(const vehicleController& car) {
  return game::HeadingAngle(car.physicsBody->Forward());
}

// A car on a long road, settled on its wheels and in Run.
vehicleController* LoadRunningCar(engine::World& world, const vs::CarSpec& spec = {},
                                  float frameTime = vs::kFrame) {
  vs::RoadSpec road;
  road.length = 1000;
  road.centerZ = 450;
  vehicleController* car = vs::LoadCarOnRoad(world, spec, road);
  vs::RunSeconds(world, 0.3f, frameTime);
  car->SetState(State::Run);
  return car;
}

struct DrivingFixture : ::testing::Test {
  void Load(const vs::CarSpec& spec = {}) { car = LoadRunningCar(world, spec); }
  engine::World world;
  vs::Finger finger{world};
  vehicleController* car = nullptr;
};

// The press lands in a frame with a physics step, or in one without: the step of the next
// frame must still take it as the start of the drag, not measure from where the pointer was.
struct PressCase {
  const char* what;
  float frameTime;
  int framesBefore;
};

TEST(Driving, FingerDownWithoutMovingDrivesStraight) {
  const PressCase cases[] = {{"press in a frame with a step", 0.02f, 0},
                             {"press in a frame without a step", 0.01f, 1}};
  for (const auto& c : cases) {
    engine::World world;
    vs::Finger finger(world);
    vehicleController* car = LoadRunningCar(world, {}, c.frameTime);
    for (int i = 0; i < c.framesBefore; ++i) world.Frame(c.frameTime);
    finger.Down(Vec2(400, 300));  // far from where the pointer was before
    vs::RunSeconds(world, 2, c.frameTime);
    EXPECT_NEAR(Heading(*car), 0, 0.01) << c.what;
    EXPECT_NEAR(car->physicsBody->Position().x, 0, 0.01) << c.what;
    EXPECT_EQ(car->inputX, 0) << c.what;
    // 220 hp: 17.6 units/s^2 on the 100 kg body, a little less with the suspension's 10 kg.
    EXPECT_GT(car->zVel, 25) << c.what;
    EXPECT_LT(car->zVel, 36) << c.what;
  }
}

TEST_F(DrivingFixture, WithoutAFingerTheCarStandsAndTheEngineSoundFalls) {
  Load();
  vs::RunSeconds(world, 1);
  EXPECT_LT(car->rbody->Speed(), 0.05f);
  EXPECT_EQ(car->AccelSoundVol, 0);
}

TEST_F(DrivingFixture, DragSteeringStopsAtTheMaximumHeading) {
  vs::CarSpec spec;
  spec.controller = {
      {"maxRotAngle", 20}, {"maxRotAngleMax", 20}, {"LRDragMove", 0}, {"LRDragMoveMax", 0}};
  Load(spec);
  finger.Down(Vec2(100, 300));
  vs::RunSeconds(world, 1);  // up to speed, straight
  float largest = 0;
  for (int i = 0; i < 90; ++i) {  // keep dragging right, 4 px a frame
    finger.MoveTo(Vec2(104 + 4 * i, 300));
    world.Frame(vs::kFrame);
    largest = std::max(largest, Heading(*car));
  }
  // It turns right up to the limit, and at most one step's turn beyond it.
  const float oneStep = 2 * 0.2f * std::abs(car->zVel);
  EXPECT_GT(largest, 20);
  EXPECT_LT(largest, 20 + oneStep);
  EXPECT_GT(car->physicsBody->Position().x, 1);  // it drove off to the right
}

TEST_F(DrivingFixture, TheSuspensionBodyTurnsWithTheCarAndOnlyTiltsAgainstIt) {
  Load();
  finger.Down(Vec2(270, 300));
  vs::RunSeconds(world, 1);
  float worstYaw = 0, worstTilt = 0;
  for (int i = 0; i < 150; ++i) {  // a hard slalom: 8 px a frame, changing side every 0.5 s
    const int leg = i % 60 < 30 ? i % 60 : 60 - i % 60;
    finger.MoveTo(Vec2(270 + 8 * leg, 300));
    world.Frame(vs::kFrame);
    const engine::Quat relative =
        glm::inverse(car->physicsBody->Rotation()) * car->suspensionBody->Rotation();
    const Vec3 forward = relative * engine::kForward, up = relative * engine::kUp;
    worstYaw = std::max(worstYaw, std::abs(game::HeadingAngle({forward.x, 0, forward.z})));
    worstTilt = std::max(worstTilt, glm::degrees(std::acos(std::min(1.0f, up.y))));
  }
  EXPECT_GT(std::abs(Heading(*car)), 1);  // it did turn
  EXPECT_LT(worstYaw, 0.5f);              // no lag behind the turns
  EXPECT_LT(worstTilt, 8);                // leaning on its springs under the drag's push
}

TEST_F(DrivingFixture, AStandingCarDoesNotTurnWhateverTheDragButIsPushedSideways) {
  vs::CarSpec spec;
  spec.controller = {{"horsepower", 0}, {"horsepowerMax", 0}};
  Load(spec);
  finger.Down(Vec2(270, 300));
  vs::RunFrames(world, 2);
  for (int i = 0; i < 30; ++i) {
    finger.MoveTo(Vec2(270 + 5 * (i + 1), 300));
    world.Frame(vs::kFrame);
  }
  EXPECT_NEAR(Heading(*car), 0, 0.5);
  EXPECT_GT(car->physicsBody->Position().x, 0.05f);
}

TEST_F(DrivingFixture, LiftingTheFingerTurnsTheHeadingBackByTheLerpFractionPerStep) {
  vs::CarSpec spec;
  spec.controller = {
      {"lerpTimeToForward", 0.25}, {"lerpTimeToForwardMax", 0.25}, {"angularDrag", 4}};
  Load(spec);
  car->physicsBody->SetRotation(engine::AngleAxis(40, engine::kUp));
  world.Frame(0.02f);  // exactly one step
  const Vec3 f0 = engine::AngleAxis(40, engine::kUp) * engine::kForward;
  const Vec3 expected = glm::normalize(f0 + (engine::kForward - f0) * 0.25f);
  // The car object takes the body's pose right after the step's turn, before the simulation.
  EXPECT_NEAR(game::HeadingAngle(car->Owner().Forward()), game::HeadingAngle(expected), 1e-3);
  // The sprung suspension body lags the turn a little; the heading still settles straight.
  for (int i = 0; i < 100; ++i) world.Frame(0.02f);
  EXPECT_NEAR(Heading(*car), 0, 0.1);
}

TEST(Driving, TheWallClampHoldsTheCarInsideItsRangeWhateverTheForce) {
  for (float direction : {1.0f, -1.0f}) {
    engine::World world;
    vs::Finger finger(world);
    vs::CarSpec spec;
    spec.controller = {{"minWallX", -3},        {"maxWallX", 2},    {"LRDragMove", 5000},
                       {"LRDragMoveMax", 5000}, {"maxRotAngle", 0}, {"maxRotAngleMax", 0}};
    vehicleController* car = LoadRunningCar(world, spec);
    finger.Down(Vec2(270, 300));
    float lowest = 0, highest = 0;
    for (int i = 0; i < 60; ++i) {  // a hard swipe for a second
      finger.MoveTo(Vec2(270 + direction * 4 * (i + 1), 300));
      world.Frame(vs::kFrame);
      // The car as the game sees it: placed on its body right after the clamp.
      lowest = std::min(lowest, car->Owner().Position().x);
      highest = std::max(highest, car->Owner().Position().x);
    }
    if (direction > 0)
      EXPECT_FLOAT_EQ(highest, 2);
    else
      EXPECT_FLOAT_EQ(lowest, -3);
  }
}

TEST_F(DrivingFixture, SpaceHeldStopsTheDrive) {
  Load();
  finger.Key(engine::Key::Space, true);
  finger.Down(Vec2(270, 300));
  vs::RunSeconds(world, 1);
  EXPECT_EQ(car->inputY, 0);
  EXPECT_LT(car->rbody->Speed(), 0.05f);
}

// A car dropped from high above the road, in Run, sampled once per physics step.
struct Fall {
  std::vector<float> forward, up;
};
Fall DropCar(float horsepower, bool finger) {
  engine::World world;
  vs::Finger press(world);
  vs::CarSpec spec;
  spec.position = Vec3(0, 200, 0);
  spec.controller = {{"horsepower", horsepower}, {"horsepowerMax", horsepower}};
  auto* car = vs::LoadCarOnRoad(world, spec);
  car->SetState(State::Run);
  if (finger) press.Down(Vec2(270, 300));
  Fall fall;
  for (int i = 0; i < 50; ++i) {
    world.Frame(0.02f);  // exactly one step per frame
    EXPECT_EQ(car->tiresOnGround, 0);
    fall.forward.push_back(car->rbody->Velocity().z);
    fall.up.push_back(car->rbody->Velocity().y);
  }
  return fall;
}

TEST(AirTime, TheDriveGoesOnForSixTenthsOfASecondAfterTakeOffFingerOrNot) {
  for (bool finger : {true, false}) {
    const Fall fall = DropCar(220, finger);
    EXPECT_GT(fall.forward[25] - fall.forward[20], 1) << finger;  // airTime 0.4..0.5
    // airTime 0.7..0.9: no more drive; only the damped suspension body slows the car a little.
    const float after = fall.forward[45] - fall.forward[35];
    EXPECT_LE(after, 0) << finger;
    EXPECT_GT(after, -0.3f) << finger;
  }
}

TEST(AirTime, AfterThreeTenthsOfASecondTheCarFallsAtThreeTimesGravity) {
  const Fall fall = DropCar(0, false);  // no forward speed, so no downforce
  const float early = (fall.up[12] - fall.up[2]) / 0.2f;
  const float late = (fall.up[30] - fall.up[20]) / 0.2f;
  // The 10 kg suspension body has no gravity of its own and is carried along.
  EXPECT_NEAR(early, -9.81f * 100 / 110, 0.3f);
  EXPECT_NEAR(late, -3 * 9.81f * 100 / 110, 1.2f);
}

TEST(SelfRighting, ACarStuckOffItsWheelsIsSetUprightAfterTenSecondsAndEveryFourAfter) {
  engine::World world;
  // The car rests on a pedestal under its body, its wheels hanging over nothing.
  vs::Json objects = vs::Json::array();
  objects.push_back(
      {{"name", "Pedestal"},
       {"layer", "Ground"},
       {"position", {0, 0.2, 0}},
       {"components", vs::Json::array({{{"type", "BoxCollider"}, {"size", {0.8, 1, 0.8}}}})}});
  vs::CarSpec spec;
  spec.position = Vec3(0, 0.4f, 0);
  spec.heading = 35;
  objects.push_back(vs::CarObject(spec));
  vs::LoadScene(world, vs::Scene(objects));
  auto* car = world.FindFirst<vehicleController>();
  ASSERT_NE(car, nullptr);

  // Each time it is set upright, unstableTime goes back to 6: note when, and the heading then.
  std::vector<double> resets;
  float lastUnstable = 0;
  while (world.GetTime().time < 14.5) {
    world.Frame(vs::kFrame);
    if (car->unstableTime < lastUnstable) {
      resets.push_back(world.GetTime().time);
      EXPECT_NEAR(Heading(*car), 0, 1e-3);
      EXPECT_FLOAT_EQ(car->unstableTime, 6);
      car->physicsBody->SetRotation(engine::AngleAxis(-20, engine::kUp));  // knocked askew
    }
    lastUnstable = car->unstableTime;
    if (world.GetTime().time > 5.1 && resets.empty()) {
      EXPECT_EQ(car->tiresOnGround, 0);
      EXPECT_NEAR(car->rbody->CenterOfMass().y, -5, 1e-4);  // lowered once stuck for 5 s
    }
  }
  ASSERT_EQ(resets.size(), 2u);
  EXPECT_NEAR(resets[0], 10, 0.05);
  EXPECT_NEAR(resets[1], 14, 0.05);
}

TEST(SelfRighting, OnAllFourWheelsTheCentreOfMassStaysAndUnstableTimeIsZero) {
  engine::World world;
  auto* car = vs::LoadCarOnRoad(world, {});
  vs::RunSeconds(world, 1);
  EXPECT_EQ(car->tiresOnGround, 4);
  EXPECT_EQ(car->unstableTime, 0);
  EXPECT_EQ(car->airTime, 0);
  EXPECT_EQ(car->rbody->CenterOfMass(), car->defaultCOG);
}

}  // namespace
