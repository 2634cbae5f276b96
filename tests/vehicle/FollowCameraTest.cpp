// The follow cameras: the rig that tracks the rider, the smoothing camera behind it, and the
// chase camera with its speed-widened view.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/support/ExpectVec.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/CarFollow.h"
#include "vehicle/DrivingMath.h"
#include "vehicle/SmoothFollow.h"
#include "vehicle/cam.h"
#include "vehicle/vehicleController.h"

using engine::Object;
using engine::Vec3;
using game::vehicleController;
namespace vs = vehiclescenario;

using testsupport::ExpectVecNear;

namespace {

constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step

struct SmoothCase {
  const char* what;
  float targetYaw, cameraYaw, rotationDamping;
  float expectedYaw;  // in [0, 360)
};

TEST(SmoothFollow, TurnsTowardsTheTargetsHeadingTheShortWayByTheDampedFraction) {
  const SmoothCase cases[] = {
      {"350 from 0: through -10, half of it", 350, 0, 25, 355},
      {"0 from 350: through +10, half of it", 0, 350, 25, 355},
      {"damping times step of 1 or more snaps", 350, 0, 100, 350},
      {"no damping never turns", 90, 0, 0, 0},
  };
  for (const auto& c : cases) {
    engine::World world;
    Object* target = world.CreateObject("Target");
    target->SetPositionAndRotation(Vec3(1, 2, 3), engine::AngleAxis(c.targetYaw, engine::kUp));
    Object* camera = world.CreateObject("Camera");
    camera->SetRotation(engine::AngleAxis(c.cameraYaw, engine::kUp));
    auto* follow = camera->AddComponent<game::SmoothFollow>();
    follow->target = target;
    follow->rotationDamping = c.rotationDamping;
    follow->distance = 10;
    world.Frame(kStep);
    EXPECT_NEAR(engine::Repeat360(camera->EulerAngles().y + 1e-3f) - 1e-3f, c.expectedYaw, 0.01)
        << c.what;
    // It stands `distance` behind the target along its heading, looking at it.
    const Vec3 back = engine::AngleAxis(c.expectedYaw, engine::kUp) * engine::kForward;
    const Vec3 p = camera->Position();
    EXPECT_NEAR(p.x, 1 - back.x * 10, 1e-3) << c.what;
    EXPECT_NEAR(p.z, 3 - back.z * 10, 1e-3) << c.what;
  }
}

TEST(SmoothFollow, HeightApproachesTheWantedHeightAndExtrasAddUp) {
  engine::World world;
  Object* target = world.CreateObject("Target");
  target->SetPosition(Vec3(0, 2, 0));
  Object* camera = world.CreateObject("Camera");
  auto* follow = camera->AddComponent<game::SmoothFollow>();
  follow->target = target;
  follow->height = 5;
  follow->heightAdd = 1;
  follow->distance = 10;
  follow->distanceAdd = 2;
  follow->heightDamping = 10;  // 0.2 of the gap per step
  world.Frame(kStep);
  EXPECT_NEAR(camera->Position().y, 8 * 0.2f, 1e-4);  // from 0 towards 2 + 5 + 1
  EXPECT_NEAR(camera->Position().z, -12, 1e-4);
  for (int i = 0; i < 100; ++i) world.Frame(kStep);
  EXPECT_NEAR(camera->Position().y, 8, 1e-3);
  // It looks at the target.
  const Vec3 look = glm::normalize(target->Position() - camera->Position());
  ExpectVecNear(camera->Forward(), look, 1e-4f);
}

TEST(SmoothFollow, WithoutATargetItStays) {
  engine::World world;
  Object* camera = world.CreateObject("Camera");
  camera->SetPosition(Vec3(4, 5, 6));
  camera->AddComponent<game::SmoothFollow>();
  world.Frame(kStep);
  ExpectVecNear(camera->Position(), {4, 5, 6});
}

// A built car (no rider), a rig tracking it and the rig's camera.
struct RigFixture : ::testing::Test {
  void SetUp() override {
    car = vs::LoadCarOnRoad(world, {});
    vs::RunFrames(world, 5);
    camera = world.CreateObject("Camera");
    smooth = camera->AddComponent<game::SmoothFollow>();
    rigObject = world.CreateObject("Rig");
    rigObject->SetActive(false);
    rig = rigObject->AddComponent<game::CarFollow>();
    rig->smoothFollow = smooth;
    rig->distance = 4;
    rig->forwardVector = Vec3(0, 0, 2);  // normalised before use
    rig->addPos = Vec3(0, 1, 0);
    rig->passengerAddPos = Vec3(0, 0.5f, 1);
    rigObject->SetActive(true);
  }
  engine::World world;
  vehicleController* car = nullptr;
  Object* camera = nullptr;
  Object* rigObject = nullptr;
  game::SmoothFollow* smooth = nullptr;
  game::CarFollow* rig = nullptr;
};

TEST_F(RigFixture, FindsTheCarAndHandsItsCameraTheRig) {
  world.Frame(kStep);
  EXPECT_EQ(rig->playerCar.Get(), &car->Owner());
  EXPECT_EQ(car->carFollow.Get(), rig);
  EXPECT_EQ(smooth->target.Get(), rigObject);
}

TEST_F(RigFixture, TracksSidewaysAndForwardExactlyAndHeightThroughALowPass) {
  world.Frame(kStep);  // placed on the car, then one step
  Object* followed = car->physicsBody.Get();
  followed->SetPosition(followed->Position() + Vec3(3, 2, 10));  // the car jumps away
  world.Frame(kStep);  // the car object takes the body's pose in this step...
  const float yBefore = rigObject->Position().y;
  world.Frame(kStep);  // ...and the rig follows it in the next
  const Vec3 goal = car->Owner().Position() + Vec3(0, 1, 0) + Vec3(0, 0, 4);
  EXPECT_NEAR(rigObject->Position().x, goal.x, 1e-4);
  EXPECT_NEAR(rigObject->Position().z, goal.z, 1e-4);
  EXPECT_NEAR(rigObject->Position().y, yBefore + (goal.y - yBefore) * 0.15f, 1e-3);
}

TEST_F(RigFixture, PassengersPullTheCameraBackAndUpAndAnEmptyListKeepsTheLastOffsets) {
  world.Frame(kStep);
  smooth->heightAdd = 7;  // whatever was there
  world.Frame(kStep);
  EXPECT_EQ(smooth->heightAdd, 7);  // no passengers: kept
  for (int i = 0; i < 3; ++i) car->passengerList.push_back(world.CreateObject("Passenger"));
  world.Frame(kStep);
  EXPECT_FLOAT_EQ(smooth->heightAdd, 1.5f);
  EXPECT_FLOAT_EQ(smooth->distanceAdd, 3);
  car->passengerList.clear();
  world.Frame(kStep);
  EXPECT_FLOAT_EQ(smooth->heightAdd, 1.5f);
}

TEST_F(RigFixture, AZeroForwardVectorAddsNothing) {
  rig->forwardVector = Vec3(0, 0, 1e-6f);
  world.Frame(kStep);
  world.Frame(kStep);
  EXPECT_NEAR(rigObject->Position().z, car->Owner().Position().z, 1e-4);
}

// The chase camera on a car standing in Ready (nothing rewrites zVel there).
struct ChaseFixture : ::testing::Test {
  void SetUp() override {
    vs::CarSpec spec;
    spec.heading = 90;
    car = vs::LoadCarOnRoad(world, spec);
    camera = world.CreateObject("Chase");
    camera->SetActive(false);
    view = camera->AddComponent<engine::Camera>();
    view->fieldOfView = 50;
    chase = camera->AddComponent<game::cam>();
    chase->carObj = &car->Owner();
    chase->FieldOfViewEffect = 2;
    chase->followSpeed = 1000;  // close the gap in one step
    camera->SetActive(true);
    world.Frame(kStep);
  }
  engine::World world;
  vehicleController* car = nullptr;
  Object* camera = nullptr;
  engine::Camera* view = nullptr;
  game::cam* chase = nullptr;
};

TEST_F(ChaseFixture, FieldOfViewWidensWithSpeedWithinOneToTwoAndAHalfTimesTheStart) {
  struct Case {
    float zVel, fov;
  };
  for (const Case c : {Case{-30, 50}, Case{0, 50}, Case{10, 70}, Case{1000, 125}}) {
    car->zVel = c.zVel;
    world.Frame(kStep);
    EXPECT_FLOAT_EQ(view->fieldOfView, c.fov) << c.zVel;
  }
  EXPECT_EQ(world.GetTime().targetFrameRate, 60);
}

TEST_F(ChaseFixture, TheOffsetTurnsWithTheCarOnlyWhenAskedTo) {
  // The car faces +x: "behind and above" in its own axes is towards -x.
  world.Frame(kStep);
  const Vec3 c = car->Owner().Position();
  ExpectVecNear(camera->Position(), c + Vec3(-5, 2, 0), 1e-3f);
  chase->useCarRotation = false;
  world.Frame(kStep);
  ExpectVecNear(camera->Position(), c + Vec3(0, 2, -5), 1e-3f);
  // It looks at the car's physics body.
  const Vec3 look = glm::normalize(car->physicsBody->Position() - camera->Position());
  ExpectVecNear(camera->Forward(), look, 1e-3f);
}

TEST_F(ChaseFixture, ClosesTheGapByTheFollowFractionAndLooksAtTheOffsetPoint) {
  world.Frame(kStep);
  const Vec3 goal = car->Owner().Position() + Vec3(-5, 2, 0);  // behind and above, facing +x
  const Vec3 start = goal + Vec3(0, 0, 10);
  camera->SetPosition(start);
  chase->followSpeed = 10;  // 10 x 0.02 s: a fifth of the gap per step
  chase->lookAtOffset = Vec3(0, 3, 0);
  world.Frame(kStep);
  ExpectVecNear(camera->Position(), start + (goal - start) * 0.2f, 1e-3f);
  const Vec3 look =
      glm::normalize(car->physicsBody->Position() + Vec3(0, 3, 0) - camera->Position());
  ExpectVecNear(camera->Forward(), look, 1e-3f);
}

}  // namespace
