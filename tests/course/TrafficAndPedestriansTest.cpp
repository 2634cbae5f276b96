// Traffic cars (speed factor, braking, sensing volume, crashes) and pedestrians (walking,
// one death, what kills them), on real physics with fixed steps.
#include <gtest/gtest.h>

#include <cmath>

#include "course/CourseNPC.h"
#include "course/NPCCar.h"
#include "course/NPCCarTrigger.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/CourseScenario.h"
#include "tests/support/VehicleScenario.h"

using engine::Object;
using engine::Vec3;
using game::CourseNPC;
using game::NPCCar;
namespace cs = coursescenario;
namespace vs = vehiclescenario;

namespace {

// Runs traffic cars and pedestrians in a physics world and checks how they move, brake, crash and
// die. The helpers build scene objects as JSON, LoadObjects loads them into a fresh world, and the
// tests then either run frames or call the trigger and collision handlers directly. A few frames
// run before the state is checked, so that the components have started and drawn their random
// values. Expected distances and speed factors are computed from the number of 0.02 s physics
// steps that passed, not from the number of frames.
cs::Json TrafficCar(const std::string& name, Vec3 at, float vz, float vx = 0, bool sensor = false) {
  // Minimum and maximum are the same number, so the random draw has one possible result and a test
  // can expect vz and vx exactly.
  cs::Json car = {{"type", "NPCCar"},
                  {"minVelocityZ", vz},
                  {"maxVelocityZ", vz},
                  {"minVelocityX", vx},
                  {"maxVelocityX", vx}};
  // Refers to the template by name, so a scene that passes `sensor` must also contain the object
  // from SensorTemplate.
  if (sensor) car["NPCCarTriggerTemplate"] = "Sensor";
  // Gravity is off and no ground is needed: a car placed at y 3 stays there until something turns
  // gravity on.
  return {{"name", name},
          {"layer", "NPCCar"},
          {"position", {at.x, at.y, at.z}},
          {"components",
           cs::Json::array({{{"type", "Rigidbody"}, {"mass", 1000}, {"useGravity", false},
                             {"freezeRotationX", true}, {"freezeRotationZ", true}},
                            {{"type", "BoxCollider"}, {"size", {2, 1.4, 4}}},
                            car})}};
}

// The template itself is inactive. The scale of 2 and the offset of 5 are there to be recognised
// again on the sensor that the car gets from it.
cs::Json SensorTemplate() {
  return {{"name", "Sensor"},
          {"active", false},
          {"position", {0, 0, 5}},
          {"scale", 2},
          {"components", cs::Json::array({{{"type", "BoxCollider"}, {"isTrigger", true},
                                           {"size", {1.5, 1, 3}}},
                                          {{"type", "NPCCarTrigger"}}})}};
}

// A collision report with an object on `layer`, as the physics step delivers one.
engine::Collision ContactWith(engine::World& world, const char* layer) {
  Object* other = world.CreateObject(std::string("On ") + layer);
  other->SetLayer(world.LayerIndex(layer));
  engine::Collision c;
  // Only the other object is filled in; the handlers under test are expected to decide by its
  // layer alone.
  c.gameObject = other;
  return c;
}

// All objects go in as one array, so a car and the sensor template it names are loaded together.
void LoadObjects(engine::World& world, cs::Json objects) {
  vs::LoadScene(world, vs::Scene(objects), "traffic.json");
}

TEST(Traffic, ACarWithNothingAheadDrivesAtItsDrawnVelocityAndNeverRisesOrSinks) {
  engine::World world;
  LoadObjects(world, cs::Json::array({TrafficCar("Car", Vec3(0, 3, 0), 12, 1.5f)}));
  auto* car = world.FindFirst<NPCCar>();
  vs::RunFrames(world, 60);
  EXPECT_FLOAT_EQ(car->velocityZ, 12);
  EXPECT_FLOAT_EQ(car->velocityX, 1.5f);
  EXPECT_FLOAT_EQ(car->curSpeed, 1);
  const auto* body = car->Owner().GetComponent<engine::Rigidbody>();
  EXPECT_NEAR(body->Velocity().z, 12, 1e-4);
  EXPECT_NEAR(body->Velocity().x, 1.5f, 1e-4);
  EXPECT_NEAR(car->Owner().Position().y, 3, 1e-4);
  // It faces along its velocity.
  const Vec3 f = car->Owner().Forward();
  // The ratio of the two components does not depend on the vector's length; here it is 1.5 / 12 =
  // 0.125.
  EXPECT_NEAR(f.x / f.z, 1.5f / 12, 1e-4);
}

TEST(Traffic, BrakingShrinksTheSpeedFactorBy5PercentAStepAndRecoveryCloses10Percent) {
  engine::World world;
  LoadObjects(world, cs::Json::array({TrafficCar("Car", Vec3(0, 3, 0), 10)}));
  auto* car = world.FindFirst<NPCCar>();
  // The factor has to be at its full 1 when braking begins, since the expected value below is a
  // pure power of 0.95.
  vs::RunFrames(world, 2);
  car->isBreakTime = true;
  const double before = world.GetTime().fixedTime;
  vs::RunFrames(world, 30);
  // Frames and physics steps need not match one to one, so steps are counted from the fixed clock.
  // Rounding matters: a quotient of 24.9999 is 25 steps, where a plain cast would give 24.
  const int steps = int(std::lround((world.GetTime().fixedTime - before) / 0.02));
  // With no steps the expected factor would be 1 and the check would pass without any braking.
  ASSERT_GT(steps, 10);
  // After 25 steps, for example, the factor is 0.95^25, about 0.277, and a car drawn at 10 moves
  // at about 2.8.
  EXPECT_NEAR(car->curSpeed, std::pow(0.95, steps), 1e-4);
  const float braked = car->curSpeed;
  EXPECT_NEAR(car->Owner().GetComponent<engine::Rigidbody>()->Velocity().z, 10 * braked, 1e-3);
  car->isBreakTime = false;
  const double t0 = world.GetTime().fixedTime;
  vs::RunFrames(world, 10);
  const int more = int(std::lround((world.GetTime().fixedTime - t0) / 0.02));
  // Recovery shrinks the gap to 1, not the factor itself: from 0.28 one step gives 1 - 0.72 x 0.9
  // = 0.352.
  EXPECT_NEAR(car->curSpeed, 1 - (1 - braked) * std::pow(0.9, more), 1e-4);
}

TEST(Traffic, TheSensingVolumeBrakesForTrafficAndPedestriansAndObstaclesOnlyReleaseIt) {
  engine::World world;
  LoadObjects(world, cs::Json::array({SensorTemplate(),
                                      TrafficCar("Back", Vec3(0, 3, 0), 10, 0, true)}));
  auto* car = world.FindFirst<NPCCar>();
  vs::RunFrames(world, 2);
  Object* sensor = car->Owner().FindChild("Sensor");
  ASSERT_NE(sensor, nullptr);
  // The template was inactive, yet the car's own sensor must be switched on, or it would sense
  // nothing.
  EXPECT_TRUE(sensor->ActiveSelf());
  EXPECT_FLOAT_EQ(sensor->LocalScale().x, 2);
  EXPECT_NEAR(sensor->LocalPosition().z, 5, 1e-5);
  auto* trigger = sensor->GetComponent<game::NPCCarTrigger>();
  // The handlers below change the car through this link, so the rest of the test is meaningless if
  // it points elsewhere.
  ASSERT_EQ(trigger->npcCar.Get(), car);

  struct Case {
    const char* layer;
    bool enterBrakes, exitReleases;
  };
  // An obstacle is the uneven case: entering leaves the flag alone, but leaving clears it. The
  // layer "Car" changes nothing either way.
  for (const Case& c : {Case{"NPCCar", true, true}, Case{"NPC", true, true},
                        Case{"Obstacle", false, true}, Case{"Car", false, false}}) {
    Object* other = world.CreateObject(std::string("Thing on ") + c.layer);
    other->SetLayer(world.LayerIndex(c.layer));
    auto* box = other->AddComponent<engine::BoxCollider>();
    // The flag is set to the opposite of what a reacting handler would leave, so a handler that
    // does nothing can be told from one that acts. The same holds before the exit call.
    car->isBreakTime = false;
    trigger->OnTriggerEnter(*box);
    EXPECT_EQ(car->isBreakTime, c.enterBrakes) << c.layer;
    car->isBreakTime = true;
    trigger->OnTriggerExit(*box);
    EXPECT_EQ(car->isBreakTime, !c.exitReleases) << c.layer;
    world.Destroy(other);
  }
  // The car's own body never brakes it.
  car->isBreakTime = false;
  // This box is on the layer NPCCar, which brakes in the table above, so the layer alone cannot
  // decide; the trigger has to recognise its own car.
  trigger->OnTriggerEnter(*car->Owner().GetComponent<engine::BoxCollider>());
  EXPECT_FALSE(car->isBreakTime);
}

TEST(Traffic, ACarDrivingIntoAnotherBrakesThenBothCrashOnContact) {
  engine::World world;
  // The sensor reaches from 2 to 8 ahead of the car's centre (5 plus or minus 3 x 2 / 2). Front's
  // rear face is at z 12, so braking starts with Back near z 4 and 6 left between the bodies. From
  // speed 20 the shrinking steps still add up to at least 0.4 x 19 = 7.6, which is more than 6.
  LoadObjects(world, cs::Json::array({SensorTemplate(),
                                      TrafficCar("Back", Vec3(0, 3, 0), 20, 0, true),
                                      TrafficCar("Front", Vec3(0, 3, 14), 0)}));
  auto* back = world.Find("Back")->GetComponent<NPCCar>();
  auto* front = world.Find("Front")->GetComponent<NPCCar>();
  bool braked = false;
  // The frame limit makes the test fail, not hang, if the cars never meet.
  for (int i = 0; i < 240 && !front->crashed; ++i) {
    world.Frame(vs::kFrame);
    // Collected over all frames, because the flag can be cleared again before the loop ends.
    braked |= back->isBreakTime;
  }
  EXPECT_TRUE(braked);
  // Braking by 5 % a step never stops it in time at this distance: they meet.
  EXPECT_TRUE(front->crashed);
  // The loop stops at the frame in which Front crashed, so Back must have crashed by that same
  // frame.
  EXPECT_TRUE(back->crashed);
  EXPECT_TRUE(back->Owner().GetComponent<engine::Rigidbody>()->useGravity);
}

TEST(Traffic, ContactsCrashTheCarOnlyForTrafficAndPedestriansNotThePlayersCar) {
  struct Case {
    const char* layer;
    bool crashes, pushed;
  };
  for (const Case& c : {Case{"NPCCar", true, true}, Case{"NPC", true, true},
                        Case{"Car", false, true}, Case{"CarBody", false, true},
                        Case{"CarWheel", false, false}, Case{"Ground", false, false}}) {
    // Each case gets its own world, since a crash and the gravity it switches on would carry over
    // to the next layer.
    engine::World world;
    LoadObjects(world, cs::Json::array({TrafficCar("Car", Vec3(0, 3, 0), 5)}));
    vs::RunFrames(world, 2);
    auto* car = world.FindFirst<NPCCar>();
    auto* body = car->Owner().GetComponent<engine::Rigidbody>();
    // Called directly with no frame afterwards, so the push is still waiting on the body when it
    // is read below.
    car->OnCollisionEnter(ContactWith(world, c.layer));
    EXPECT_EQ(car->crashed, c.crashes) << c.layer;
    EXPECT_TRUE(body->useGravity) << c.layer;  // every contact lets it fall
    EXPECT_FLOAT_EQ(body->PendingForce().y, c.pushed ? -3000.0f : 0.0f) << c.layer;
  }
}

TEST(Traffic, ACrashedCarAtRestIsPutToSleepAndNoLongerDriven) {
  engine::World world;
  cs::Json objects = vs::RoadObjects({});
  // The box is 1.4 high, so at y 0.75 its underside is at 0.05.
  objects.push_back(TrafficCar("Car", Vec3(0, 0.75f, 0), 8));
  LoadObjects(world, objects);
  vs::RunFrames(world, 2);
  auto* car = world.FindFirst<NPCCar>();
  auto* body = car->Owner().GetComponent<engine::Rigidbody>();
  // Set by hand instead of through a contact, which would also add a downward push and disturb the
  // rest.
  car->crashed = true;
  body->SetVelocity(Vec3(0));
  body->SetAngularVelocity(Vec3(0));
  vs::RunFrames(world, 3);
  EXPECT_TRUE(body->IsSleeping());
  // The car drew a velocity of 8; if it were still driven, that speed would be back after these
  // frames.
  EXPECT_NEAR(body->Velocity().z, 0, 1e-3);
}

// In these tests moveType 0 walks along its facing and ignores moveDist, while moveType 1 moves by
// moveDist. Gravity is off so that walking needs no ground.
cs::Json Pedestrian(int moveType, Vec3 moveDist = Vec3(0)) {
  return {{"name", "Walker"},
          {"layer", "NPC"},
          {"position", {0, 1, 0}},
          {"components",
           cs::Json::array({{{"type", "Rigidbody"}, {"useGravity", false}, {"isKinematic", false}},
                            {{"type", "BoxCollider"}, {"size", {0.5, 1.8, 0.5}}},
                            {{"type", "CourseNPC"},
                             {"moveType", moveType},
                             {"moveDist", {moveDist.x, moveDist.y, moveDist.z}}}})}};
}

TEST(Pedestrians, AnExtraWalkerStepsOneHundredthAStepTheWayItFaces) {
  for (int seed = 0; seed < 6; ++seed) {
    engine::World world;
    // Seeded before the load, so that the walker's draws come from this seed.
    world.GetRandom().Seed(seed);
    LoadObjects(world, cs::Json::array({Pedestrian(0)}));
    auto* npc = world.FindFirst<CourseNPC>();
    vs::RunFrames(world, 1);
    ASSERT_TRUE(npc->move == 0.01f || npc->move == -0.01f);
    EXPECT_GE(npc->randomMove, 0.5f);
    EXPECT_LE(npc->randomMove, 3.0f);
    const Vec3 facing = npc->Owner().Forward();
    EXPECT_NEAR(facing.z, npc->move > 0 ? 1 : -1, 1e-5);
    const float z0 = npc->Owner().Position().z;
    const double t0 = world.GetTime().fixedTime;
    vs::RunFrames(world, 50);
    const int steps = int(std::lround((world.GetTime().fixedTime - t0) / 0.02));
    // The drawn multiplier plays no part here: 50 steps at 0.01 move the walker 0.5, whatever
    // randomMove is.
    EXPECT_NEAR(npc->Owner().Position().z - z0, npc->move * float(steps), 1e-4);
  }
}

TEST(Pedestrians, TheWalkersFigureIsOnlyDrawnItsBoxesAreWhatCollides) {
  engine::World world;
  cs::Json walker = Pedestrian(0);
  walker["components"].push_back({{"type", "Animator"}});
  LoadObjects(world, cs::Json::array({walker}));
  vs::RunFrames(world, 1);
  auto* animator = world.FindFirst<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->poseOnlyToDraw);
}

TEST(Pedestrians, AVectorWalkerMovesByItsStepTimesItsDrawnMultiplier) {
  engine::World world;
  LoadObjects(world, cs::Json::array({Pedestrian(1, Vec3(0.02f, 0, 0))}));
  auto* npc = world.FindFirst<CourseNPC>();
  vs::RunFrames(world, 1);
  const Vec3 p0 = npc->Owner().Position();
  const double t0 = world.GetTime().fixedTime;
  vs::RunFrames(world, 30);
  const int steps = int(std::lround((world.GetTime().fixedTime - t0) / 0.02));
  // The multiplier is drawn once, so it can be read after the walk: with a draw of 2, 25 steps of
  // 0.02 cover 1.0.
  EXPECT_NEAR(npc->Owner().Position().x - p0.x, 0.02f * npc->randomMove * float(steps), 1e-4);
  EXPECT_NEAR(npc->Owner().Position().z, p0.z, 1e-5);
}

TEST(Pedestrians, CarsKillThemOnceAndOtherContactsLeaveThemWalking) {
  struct Case {
    const char* layer;
    bool dies;
  };
  // A wheel kills a pedestrian although it does not even push a traffic car, and another
  // pedestrian does not kill.
  for (const Case& c : {Case{"Car", true}, Case{"CarBody", true}, Case{"CarWheel", true},
                        Case{"NPCCar", true}, Case{"NPC", false}, Case{"Obstacle", false},
                        Case{"Ground", false}}) {
    engine::World world;
    LoadObjects(world, cs::Json::array({Pedestrian(0)}));
    auto* npc = world.FindFirst<CourseNPC>();
    vs::RunFrames(world, 2);
    npc->OnCollisionEnter(ContactWith(world, c.layer));
    EXPECT_EQ(npc->crash, c.dies) << c.layer;
    auto* body = npc->Owner().GetComponent<engine::Rigidbody>();
    EXPECT_EQ(body->useGravity, c.dies) << c.layer;
    if (!c.dies) continue;
    // Dead: it walks no more, and a second hit changes nothing.
    body->SetUseGravity(false);
    // Gravity was just switched off by hand, so a second death would show by switching it on
    // again.
    npc->OnCollisionEnter(ContactWith(world, "Car"));
    EXPECT_FALSE(body->useGravity) << "a second death";
    // A kinematic body is not moved by forces or leftover speed, so a change in z could only come
    // from walking.
    body->SetKinematic(true);
    const float z = npc->Owner().Position().z;
    vs::RunFrames(world, 10);
    EXPECT_FLOAT_EQ(npc->Owner().Position().z, z);
  }
}

}  // namespace
