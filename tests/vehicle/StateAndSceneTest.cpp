// The car's state runner and the hits that end a drive; the test road's first-touch start,
// camera views and trace; and a scripted drive on the test road.
#include <gtest/gtest.h>

#include "engine/core/Trace.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/Layers.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/CameraViewSwitch.h"
#include "vehicle/DrivingMath.h"
#include "vehicle/vehicleController.h"

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using game::vehicleController;
using State = vehicleController::State;
namespace vs = vehiclescenario;

namespace {

// SetState only resets the clock and raises _isNewState. The runner lowers the flag when it takes
// the state up on the next frame, so the flag and the clock are read both before and after a
// frame.
TEST(States, SetStateRestartsTheClockAndTheRunnerStartsTheNewStatesRoutineNextFrame) {
  engine::World world;
  vehicleController* car = vs::LoadCarOnRoad(world, {});
  // Thirty frames add up to the half second expected in stateTime below.
  vs::RunFrames(world, 30);
  EXPECT_EQ(car->currentState, State::Ready);
  EXPECT_FALSE(car->_isNewState);  // the Ready routine runs
  EXPECT_NEAR(car->stateTime, 0.5f, 1e-3);
  car->SetState(State::Run);
  EXPECT_EQ(car->stateTime, 0);
  EXPECT_TRUE(car->_isNewState);
  world.Frame(vs::kFrame);
  EXPECT_FALSE(car->_isNewState);
  EXPECT_EQ(car->currentState, State::Run);
  // The frame that starts the routine already counts: the clock shows one whole frame, not zero.
  EXPECT_NEAR(car->stateTime, vs::kFrame, 1e-6);
  // A state without a routine holds until the next change, and the runner goes on after it.
  car->SetState(State::Explosion);
  vs::RunFrames(world, 3);
  EXPECT_EQ(car->currentState, State::Explosion);
  // The flag can only drop here if the runner is still going, so this shows that Explosion, which
  // has no routine, did not stall it.
  car->SetState(State::Dead);
  vs::RunFrames(world, 2);
  EXPECT_FALSE(car->_isNewState);
  EXPECT_EQ(car->currentState, State::Dead);
}

// A contact as the car's bodies report it, with another object on `layer`.
engine::Collision HitOn(engine::World& world, std::string_view layer) {
  Object* other = world.CreateObject("Other on " + std::string(layer));
  // The layer name is looked up in the given world, which is why the tests here load their scene
  // before they build a hit.
  other->SetLayer(world.LayerIndex(layer));
  engine::Collision c;
  c.gameObject = other;
  // One contact, its point first and its normal second. The crash effect test expects its effects
  // at exactly this point, (0, 1, 2).
  c.contacts.push_back({Vec3(0, 1, 2), Vec3(0, 0, -1)});
  return c;
}

// No frame runs between SetState, OnColl and the checks, so a change of life or state must come
// from OnColl itself and not from a state's routine.
TEST(Hits, ObstaclesCostALifeTheEndLineAllOfThemAndOtherContactsNothing) {
  struct Case {
    std::string_view layer;
    State state;
    float lifeAfter;
    State stateAfter;
  };
  // The car starts with 3 lives. An obstacle takes one (3 - 1 = 2) in Run and also in Ready, while
  // the end line takes all three and moves the car to Crash at once. In Crash and Dead an obstacle
  // no longer counts.
  const Case cases[] = {
      {game::layers::Obstacle, State::Run, 2, State::Run},
      {game::layers::Obstacle, State::Ready, 2, State::Ready},
      {game::layers::EndLine, State::Run, 0, State::Crash},
      {game::layers::Ground, State::Run, 3, State::Run},
      {game::layers::Obstacle, State::Crash, 3, State::Crash},
      {game::layers::Obstacle, State::Dead, 3, State::Dead},
  };
  for (const auto& c : cases) {
    // Each case gets its own world, since life lost in one case would otherwise carry over into
    // the next.
    engine::World world;
    vehicleController* car = vs::LoadCarOnRoad(world, {});
    car->SetState(c.state);
    car->OnColl(HitOn(world, c.layer));
    EXPECT_EQ(car->life, c.lifeAfter) << c.layer << " in " << vehicleController::StateName(c.state);
    EXPECT_EQ(car->currentState, c.stateAfter) << c.layer;
  }
}

TEST(Hits, TheThirdCountedHitEndsTheDriveAndTheCrashEffectAppearsAtTheContact) {
  engine::World world;
  vs::Json objects = vs::RoadObjects({});
  vs::CarSpec spec;
  spec.controller = {{"crashEffect", "Car/Bang"}};
  vs::Json carJson = vs::CarObject(spec);
  // The effect is an inactive child of the car and serves as a template. Copies appear as root
  // objects, so the search through Roots() below counts the copies and not the template.
  carJson["children"].push_back({{"name", "Bang"}, {"active", false}});
  objects.push_back(carJson);
  vs::LoadScene(world, vs::Scene(objects));
  auto* car = world.FindFirst<vehicleController>();
  car->SetState(State::Run);
  // Life goes 3, 2, 1, 0. The third hit sets Crash, so the fourth finds the drive over and neither
  // takes life below zero nor adds an effect.
  for (int hit = 1; hit <= 4; ++hit) car->OnColl(HitOn(world, game::layers::Obstacle));
  EXPECT_EQ(car->life, 0);
  EXPECT_EQ(car->currentState, State::Crash);
  size_t bangs = 0;
  for (auto& root : world.Roots())
    if (root->Name() == "Bang") {
      ++bangs;
      EXPECT_TRUE(root->ActiveSelf());
      EXPECT_EQ(root->Position(), Vec3(0, 1, 2));
    }
  EXPECT_EQ(bangs, 3u);  // the fourth came after the drive had ended: not counted
  // The copies must be gone again after 3.1 s, or every hit would leave an object behind in the
  // scene.
  vs::RunSeconds(world, 3.1f);
  for (auto& root : world.Roots()) EXPECT_NE(root->Name(), "Bang");
}

// Two free bodies, one under the other, floating without gravity.
struct FreeBones {
  explicit FreeBones(engine::World& world) {
    hip = world.CreateObject("Hip");
    // The leg is a child of the hip, so a push given to the hip alone has to walk down the
    // hierarchy to reach both bodies.
    Object* leg = world.CreateObject("Leg", hip);
    for (Object* bone : {hip, leg}) {
      auto* rb = bone->AddComponent<engine::Rigidbody>();
      rb->useGravity = false;
      bodies.push_back(rb);
    }
  }
  // Plain pointers to objects made in the world, so the world has to outlive this struct.
  Object* hip;
  std::vector<engine::Rigidbody*> bodies;
};

TEST(RiderPushes, SidewaysPushesAreBoundedAndRollTheBonesUpwardSpeedIsCapped) {
  engine::World world;
  vehicleController* car = vs::LoadCarOnRoad(world, {});
  FreeBones bones(world);
  // The only frame runs before the speeds are set. After it no physics step comes between a push
  // and its check, so the values read are those the push wrote.
  world.Frame(0.02f);
  for (auto* rb : bones.bodies) rb->SetVelocity(Vec3(4, -2, 7));
  // Sideways 4 + 3 = 7 stays within the bound, the forward speed keeps its 7, and the roll becomes
  // -0.03 x 3 = -0.09, against the sign of the push.
  car->ChangeRagdollVelocityX(bones.hip, 3);  // within the bound of 10
  for (auto* rb : bones.bodies) {
    EXPECT_NEAR(rb->Velocity().x, 7, 1e-5);
    EXPECT_NEAR(rb->Velocity().z, 7, 1e-5);
    EXPECT_NEAR(rb->AngularVelocity().z, -0.03f * 3, 1e-5);
  }
  // 7 + 50 = 57 is cut to 10, and the next push, 10 - 100 = -90, is cut to -10: the bound holds on
  // both sides.
  car->ChangeRagdollVelocityX(bones.hip, 50);
  EXPECT_NEAR(bones.bodies[1]->Velocity().x, 10, 1e-5);
  car->ChangeRagdollVelocityX(bones.hip, -100);
  EXPECT_NEAR(bones.bodies[1]->Velocity().x, -10, 1e-5);
  car->ChangeRagdollVelocityY(bones.hip, 25);
  EXPECT_NEAR(bones.bodies[0]->Velocity().y, 10, 1e-5);  // ragdollMaxVelocityY
  car->ChangeRagdollVelocityXZero(bones.hip);
  EXPECT_EQ(bones.bodies[1]->Velocity().x, 0);
}

TEST(RiderPushes, AFallingTopRiderBouncesOffObstaclesEachTimeWeaker) {
  engine::World world;
  vs::CarSpec spec;
  // 8 lies below the upward cap of 10, so the cap cannot hide the strength of a bounce.
  spec.controller = {{"ragdollVelocityY", 8}};
  vehicleController* car = vs::LoadCarOnRoad(world, spec);
  FreeBones bones(world);
  car->ragdoll = bones.hip;
  car->SetState(State::Crash);
  world.Frame(0.02f);
  car->ragdollVelocityY = 8;  // entering Crash flung the rider and weakened it
  auto* hip = bones.bodies[0];
  struct Case {
    std::string_view layer;
    float upBefore, upAfter, nextVelocityY;
  };
  // The rows run in order on one car, and each builds on the strength the row before left behind.
  // The first bounce sends the rider up at 8 and leaves 8 x 0.6 = 4.8; the last one uses that 4.8
  // and leaves 2.88. The fall's own speed does not matter: -3 becomes 8, not 3.
  const Case cases[] = {
      {game::layers::Obstacle, -3, 8, 8 * 0.6f},          // falling onto an obstacle: bounced
      {game::layers::Obstacle, 2, 2, 8 * 0.6f},           // rising: nothing
      {game::layers::Obstacle, 0.5f, 0.5f, 8 * 0.6f},     // rising slowly: nothing
      {game::layers::Obstacle, 0, 0, 8 * 0.6f},           // at the top of its arc: nothing
      {game::layers::Ground, -3, -3, 8 * 0.6f},           // not a bounce surface
      {game::layers::Obstacle, -1, 8 * 0.6f, 8 * 0.36f},  // weaker the second time
  };
  for (const auto& c : cases) {
    hip->SetVelocity(Vec3(0, c.upBefore, 5));
    car->Bounce(HitOn(world, c.layer));
    EXPECT_NEAR(hip->Velocity().y, c.upAfter, 1e-5) << c.layer << " " << c.upBefore;
    EXPECT_NEAR(car->ragdollVelocityY, c.nextVelocityY, 1e-5) << c.layer << " " << c.upBefore;
  }
}

TEST(TestRoad, TheFirstTouchStartsTheDriveAndVSwitchesTheCameraView) {
  engine::World world;
  vs::Finger finger(world);
  world.LoadSceneFile(vs::TestRoadPath());
  auto* car = world.FindFirst<vehicleController>();
  ASSERT_NE(car, nullptr);
  ASSERT_TRUE(car->RigBuilt());
  Object* main = world.Find("Views/MainCamera");
  Object* chase = world.Find("Views/ChaseCamera");
  // Ten frames without a touch leave the car in Ready, so passing time alone does not start the
  // drive.
  vs::RunFrames(world, 10);
  EXPECT_EQ(car->currentState, State::Ready);
  EXPECT_TRUE(main->ActiveSelf());
  EXPECT_FALSE(chase->ActiveSelf());

  finger.Key(engine::Key::V, true);
  world.Frame(vs::kFrame);
  EXPECT_FALSE(main->ActiveSelf());
  EXPECT_TRUE(chase->ActiveSelf());
  // Letting go for one frame makes the second V a new press rather than the same key still held.
  finger.Key(engine::Key::V, false);
  world.Frame(vs::kFrame);
  finger.Key(engine::Key::V, true);
  world.Frame(vs::kFrame);
  EXPECT_TRUE(main->ActiveSelf());  // two views: back to the first

  finger.Down(Vec2(270, 300));
  world.Frame(vs::kFrame);
  EXPECT_EQ(car->currentState, State::Run);
}

TEST(TestRoad, TheTraceDescribesTheFirstCarOrNullWithoutOne) {
  auto& keys = engine::TraceKeys();
  // An assertion that stops the test, because keys.at("car") below would throw if the entry were
  // absent.
  ASSERT_TRUE(keys.count("car"));
  engine::World empty;
  EXPECT_TRUE(keys.at("car")(empty).is_null());

  engine::World world;
  vs::CarSpec spec;
  spec.rider = true;
  // A heading other than zero, so that a lost sign or a field left at zero would show.
  spec.heading = -20;
  vehicleController* car = vs::LoadCarOnRoad(world, spec);
  vs::RunFrames(world, 10);
  const auto j = keys.at("car")(world);
  // The state is traced as a number; the untouched car is still in Ready, which is 0.
  EXPECT_EQ(j["state"], 0);
  EXPECT_NEAR(j["x"].get<float>(), car->Owner().Position().x, 1e-5);
  EXPECT_NEAR(j["y"].get<float>(), car->Owner().Position().y, 1e-5);
  EXPECT_NEAR(j["heading"].get<float>(), -20, 0.1);
  EXPECT_EQ(j["tiresOnGround"], 4);
  for (const char* field : {"z", "zVel", "xVel", "airTime", "roofOnGround", "level"})
    EXPECT_TRUE(j.contains(field)) << field;
  // The hip is an object here because the car was set up with a rider; its height is compared with
  // that of car->ragdoll.
  ASSERT_TRUE(j["hip"].is_object());
  EXPECT_NEAR(j["hip"]["y"].get<float>(), car->ragdoll->Position().y, 1e-5);
}

TEST(TestRoad, FiveSecondsWithTheFingerHeldReachAnArcadeSpeedWithTheRiderStillOnTheRoof) {
  engine::World world;
  vs::Finger finger(world);
  world.LoadSceneFile(vs::TestRoadPath());
  auto* car = world.FindFirst<vehicleController>();
  ASSERT_NE(car, nullptr);
  vs::RunFrames(world, 10);
  finger.Down(Vec2(270, 300));
  vs::RunSeconds(world, 5);
  EXPECT_EQ(car->currentState, State::Run);
  EXPECT_GT(car->zVel, 22);
  EXPECT_LT(car->zVel, 40);
  // The finger is held but never moved, so there is no drag to steer by: heading and sideways
  // position must stay near zero.
  EXPECT_NEAR(game::HeadingAngle(car->physicsBody->Forward()), 0, 0.5);
  EXPECT_NEAR(car->Owner().Position().x, 0, 0.2);
  // 60 units beyond z = -5000, which a car starting there covers in five seconds at an average
  // speed of 12.
  EXPECT_GT(car->Owner().Position().z, -5000 + 60);
  // The rider sits on the roof: above the body, over the car, not left behind.
  ASSERT_NE(car->ragdoll.Get(), nullptr);
  const Vec3 hip = car->ragdoll->Position(), body = car->Owner().Position();
  EXPECT_GT(hip.y, body.y + 1);
  EXPECT_LT(hip.y, body.y + 2);
  EXPECT_NEAR(hip.x, body.x, 0.3);
  EXPECT_NEAR(hip.z, body.z, 1.5);
  // Full life means that no hit was counted on the way.
  EXPECT_EQ(car->life, 3);
}

}  // namespace
