// The car's set-up: the rig it builds from its look (bodies, wheel spheres, boxes, joint,
// centres of mass), the tuning blend it applies each step, and the first rider.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/Layers.h"
#include "riders/CharacterList.h"
#include "riders/RagdollCollider.h"
#include "riders/RagdollPlayer.h"
#include "tests/support/ExpectVec.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/MyWheelEffects.h"
#include "vehicle/VehicleCollision.h"
#include "vehicle/vehicleController.h"
#include "vehicle/wheel.h"

using engine::Vec3;
using game::vehicleController;
namespace vs = vehiclescenario;

using testsupport::ExpectVecNear;

namespace {

// One row of the wheel radius test. expected is the mesh radius of 0.4 times the scale that should
// count, so a wheel scale of 1.5 gives 0.6 and a child scale of 2 gives 0.8. No row scales both
// wheel and child, so the table doesn't pin down how two scales combine.
struct RadiusCase {
  const char* what;
  float wheelScale;
  bool child;
  float childScaleY;
  float expected;  // the mesh radius is 0.4
};

TEST(RigSetup, WheelSphereRadiusTakesTheScaleOfTheFirstChildOrOfTheWheel) {
  const RadiusCase cases[] = {
      {"no child, unscaled", 1, false, 1, 0.4f},
      {"no child, wheel scaled 1.5", 1.5f, false, 1, 0.6f},
      {"child scaled 2 in y", 1, true, 2, 0.8f},
      {"child unscaled under a wheel scaled 1.5", 1.5f, true, 1, 0.6f},
  };
  // A fresh world per row keeps the earlier car out of the scene, so the contacts read below
  // belong to this row's car.
  for (const auto& c : cases) {
    engine::World world;
    vs::CarSpec spec;
    spec.wheelRadius = 0.4f;
    spec.wheelScale = c.wheelScale;
    spec.wheelChild = c.child;
    spec.wheelChildScaleY = c.childScaleY;
    vehicleController* car = vs::LoadCarOnRoad(world, spec);
    ASSERT_NE(car, nullptr);
    // The radius is read from the sphere colliders the rig made, not from the spec, and the four
    // wheels must agree.
    for (auto* contact : {car->colLB.Get(), car->colLF.Get(), car->colRB.Get(), car->colRF.Get()})
      EXPECT_NEAR(contact->GetComponent<engine::SphereCollider>()->radius, c.expected, 1e-5)
          << c.what << " " << contact->Name();
  }
}

// The expected values below are worked out from the spec's wheel layout, so a change to the
// default wheel positions, radius or body length means new numbers here.
TEST(RigSetup, BuildsThePhysicsBodySuspensionAndWheelsContainer) {
  engine::World world;
  vs::CarSpec spec;  // wheels at x +-0.82, z 1.3 / -1.25, radius 0.36; body 4 long
  spec.position = Vec3(2, 0, 10);
  spec.controller = {
      {"suspensionLengths", {0.6, 2, 0.8}}, {"suspensionTension", 10}, {"wheelHangDistance", 1.5}};
  vehicleController* car = vs::LoadCarOnRoad(world, spec);
  // The checks below dereference the bodies and contacts the rig creates, so the test must stop
  // here if it wasn't built.
  ASSERT_TRUE(car->RigBuilt());
  // track is the distance between left and right wheels, 0.82 + 0.82 = 1.64. wheelbase is the
  // distance between front and back wheels, 1.3 + 1.25 = 2.55.
  const float r = 0.36f, track = 1.64f, wheelbase = 2.55f;

  engine::Object* physics = car->physicsBody.Get();
  ASSERT_NE(physics, nullptr);
  EXPECT_EQ(physics->Name(), "Car physics");
  EXPECT_EQ(physics->Parent(), nullptr);
  EXPECT_EQ(physics->Layer(), game::layers::Index(world, game::layers::Car));
  ExpectVecNear(physics->Position(), {2, r, 10 + 0.025f});  // mean of the wheel positions
  EXPECT_EQ(car->wheels->Name(), "Car wheels");
  EXPECT_EQ(car->suspensionBody->Name(), "Car suspension");
  EXPECT_EQ(car->suspensionBody->Layer(), game::layers::Index(world, game::layers::CarBody));
  EXPECT_EQ(car->vehicleBody->Parent(), car->suspensionBody.Get());

  // The car's body: heavy, only turning about the vertical axis.
  engine::Rigidbody* rb = car->rbody.Get();
  EXPECT_EQ(rb->mass, 100);
  EXPECT_TRUE(rb->continuousCollision);
  EXPECT_TRUE(rb->freezeRotationX && rb->freezeRotationZ && !rb->freezeRotationY);
  engine::Rigidbody* jb = car->jbody.Get();
  EXPECT_EQ(jb->mass, 10);
  EXPECT_FALSE(jb->useGravity);
  EXPECT_EQ(jb->drag, 1);
  EXPECT_EQ(jb->angularDrag, 2);

  // Wheel contacts under the physics body, one per slot, each with its wheel and effects.
  const char* names[] = {"colLB", "colLF", "colRB", "colRF"};
  // The order must match names, because one index picks the expected name, the contact and its
  // wheelEffect slot.
  engine::Object* contacts[] = {car->colLB, car->colLF, car->colRB, car->colRF};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(contacts[i]->Name(), names[i]);
    EXPECT_EQ(contacts[i]->Parent(), physics);
    EXPECT_EQ(contacts[i]->Layer(), game::layers::Index(world, game::layers::CarWheel));
    EXPECT_EQ(car->wheelEffect[i].Get(), contacts[i]->GetComponent<game::MyWheelEffects>());
    auto* w = contacts[i]->GetComponent<game::wheel>();
    // Adding the four flags as integers proves that exactly one is set. It doesn't tell whether it
    // is the right one for the slot.
    EXPECT_EQ(int(w->wheelLB) + int(w->wheelLF) + int(w->wheelRB) + int(w->wheelRF), 1);
    EXPECT_FLOAT_EQ(w->wheelHangDistance, 1.5f);
  }
  // The car stands at x 2, z 10, so the right front wheel is at 2 + 0.82 and 10 + 1.3 = 11.3.
  ExpectVecNear(car->colRF->Position(), {2 + 0.82f, r, 11.3f});
  // A front wheel has the turn object between itself and the container, so it can be steered apart
  // from the rest. A back wheel hangs directly under the container.
  EXPECT_EQ(car->turnLF->Parent(), car->wheels.Get());
  EXPECT_EQ(car->wheelLeftFront->Parent(), car->turnLF.Get());
  EXPECT_EQ(car->wheelLeftBack->Parent(), car->wheels.Get());

  // The two boxes: the suspension one as long as the body, the physics one half the wheelbase.
  auto* susBox = car->suspensionBody->GetComponent<engine::BoxCollider>();
  // Width 1.64 - 0.36 = 1.28, height half the radius, 0.18, and the full body length of 4. The
  // physics box below differs only in length, 0.5 x 2.55 = 1.275.
  ExpectVecNear(susBox->size, {track - r, 0.5f * r, 4});
  ExpectVecNear(susBox->center, {0, r, 0});
  auto* physBox = physics->GetComponent<engine::BoxCollider>();
  ExpectVecNear(physBox->size, {track - r, 0.5f * r, 0.5f * wheelbase});
  ExpectVecNear(physBox->center, {0, r, 0});
  EXPECT_NE(physics->GetComponent<game::VehicleCollision>(), nullptr);
  EXPECT_EQ(car->suspensionBody->GetComponent<game::VehicleCollision>()->vehicle.Get(), car);

  // The sprung joint's limits come from suspensionLengths, its springs from the tension.
  auto* joint = car->suspensionBody->GetComponent<engine::CharacterJoint>();
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(joint->connectedBody.Get(), rb);
  // The x length of 0.6 bounds the twist both ways, with the low limit negative, and the z length
  // of 0.8 becomes the second swing limit. The first swing limit is expected at 0.2, not at the y
  // length of 2 itself.
  EXPECT_FLOAT_EQ(joint->lowTwistLimit.limit, -0.6f);
  EXPECT_FLOAT_EQ(joint->highTwistLimit.limit, 0.6f);
  EXPECT_FLOAT_EQ(joint->swing1Limit.limit, 0.2f);
  EXPECT_FLOAT_EQ(joint->swing2Limit.limit, 0.8f);
  for (const auto* limit :
       {&joint->lowTwistLimit, &joint->highTwistLimit, &joint->swing1Limit, &joint->swing2Limit})
    EXPECT_FLOAT_EQ(limit->bounciness, 1);
  EXPECT_FLOAT_EQ(joint->twistLimitSpring.spring, 4000);
  EXPECT_FLOAT_EQ(joint->swingLimitSpring.damper, 0.4f);

  // Centres of mass half a radius either side of the box centres.
  ExpectVecNear(jb->CenterOfMass(), {0, 1.5f * r, 0});
  ExpectVecNear(rb->CenterOfMass(), {0, 0.5f * r, 0});
  // defaultCOG must equal the body's starting centre of mass, since the self-righting code goes
  // back to it once the car is on its wheels again.
  ExpectVecNear(car->defaultCOG, {0, 0.5f * r, 0});
  EXPECT_FLOAT_EQ(car->skidVolume, 0.6f);
  EXPECT_FLOAT_EQ(car->accelVolume, 0.4f);
}

TEST(RigSetup, AFrameLaterTheCarObjectFollowsItsPhysicsBody) {
  engine::World world;
  vs::CarSpec spec;
  spec.heading = 30;
  vehicleController* car = vs::LoadCarOnRoad(world, spec);
  // Taken before the car object is moved, so the last check can show that the physics body wasn't
  // dragged along to (5, 5, 5).
  const Vec3 start = car->physicsBody->Position();
  car->Owner().SetPosition(Vec3(5, 5, 5));  // moving the car by hand does not move the rig
  vs::RunFrames(world, 3);
  ExpectVecNear(car->Owner().Position(), car->physicsBody->Position());
  EXPECT_NEAR(car->Owner().EulerAngles().y, 30, 0.01);
  ExpectVecNear(car->wheels->Position(), car->physicsBody->Position());
  ExpectVecNear(car->physicsBody->Position(), start, 0.02f);
}

TEST(RigSetup, ACarWithoutItsLookIsRefusedWithAMessage) {
  // The capture has to exist before the scene is loaded, because the refusal is logged while the
  // car is being set up.
  engine::LogCapture log;
  engine::World world;
  vs::CarSpec spec;
  vs::Json objects = vs::RoadObjects({});
  vs::Json carJson = vs::CarObject(spec);
  // This relies on the controller being the first component of the car's JSON. The key is removed
  // altogether rather than set to an empty value.
  carJson["components"][0].erase("wheelLeftBack");
  objects.push_back(carJson);
  vs::LoadScene(world, vs::Scene(objects));
  auto* car = world.FindFirst<vehicleController>();
  // The refused car keeps its controller component, and only RigBuilt tells it apart from a
  // working one.
  ASSERT_NE(car, nullptr);
  EXPECT_FALSE(car->RigBuilt());
  EXPECT_TRUE(log.Contains("car 'Car' is not built, missing: wheelLeftBack"));
  vs::RunFrames(world, 5);  // and nothing else breaks
}

struct LevelCase {
  float level, t;
};

TEST(Tuning, EveryPairIsBlendedByTheLevelClampedToZeroAndOne) {
  const LevelCase cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {1.5f, 1}};
  for (const auto& c : cases) {
    engine::World world;
    vs::CarSpec spec;
    spec.controller = {
        {"level", c.level},       {"horsepower", 100},        {"horsepowerMax", 300},
        {"driftAngle", 10},       {"driftAngleMax", 20},      {"driftTireGrip", 40},
        {"driftTireGripMax", 80}, {"lerpTimeToForward", 0.1}, {"lerpTimeToForwardMax", 0.3},
        {"maxRotAngle", 20},      {"maxRotAngleMax", 40},     {"LRDragMove", 50},
        {"LRDragMoveMax", 150},   {"LRDragSteering", 30},     {"LRDragSteeringMax", 10},
        {"LRRagdollDragMove", 1}, {"LRRagdollDragMoveMax", 2}};
    vehicleController* car = vs::LoadCarOnRoad(world, spec);
    // The blend is applied in the physics step, so the Current fields are only worth reading after
    // frames have run.
    vs::RunFrames(world, 2);
    const float t = c.t;
    EXPECT_FLOAT_EQ(car->horsepowerCurrent, 100 + 200 * t) << c.level;
    EXPECT_FLOAT_EQ(car->driftAngleCurrent, 10 + 10 * t) << c.level;
    EXPECT_FLOAT_EQ(car->driftTireGripCurrent, 40 + 40 * t) << c.level;
    EXPECT_FLOAT_EQ(car->lerpTimeToForwardCurrent, 0.1f + 0.2f * t) << c.level;
    EXPECT_FLOAT_EQ(car->maxRotAngleCurrent, 20 + 20 * t) << c.level;
    EXPECT_FLOAT_EQ(car->LRDragMoveCurrent, 50 + 100 * t) << c.level;
    EXPECT_FLOAT_EQ(car->LRDragSteeringCurrent, 30 - 20 * t) << c.level;  // a weakening pair
    EXPECT_FLOAT_EQ(car->LRRagdollDragMoveCurrent, 1 + t) << c.level;
  }
}

TEST(FirstRider, TheTemplateStaysHiddenAndACopyRidesWithItsHipAsRagdoll) {
  engine::World world;
  vs::CarSpec spec;
  spec.rider = true;
  vehicleController* car = vs::LoadCarOnRoad(world, spec);
  vs::RunFrames(world, 1);
  engine::Object* templ = car->ragdollPlayer.Get();
  engine::Object* top = car->exRagdollPlayer.Get();
  ASSERT_NE(top, nullptr);
  EXPECT_FALSE(templ->ActiveSelf());
  EXPECT_TRUE(top->ActiveInHierarchy());
  // The copy sits beside the template under the same parent, so it moves with the car in the same
  // way.
  EXPECT_EQ(top->Parent(), templ->Parent());
  auto* rider = top->GetComponent<game::RagdollPlayer>();
  ASSERT_NE(rider->selectedCharacterList.Get(), nullptr);
  // The hip must come from the character list the copy selected. The descendant check below rules
  // out a hip that still belongs to the hidden template.
  EXPECT_EQ(car->ragdoll.Get(), rider->selectedCharacterList->boneHip.Get());
  EXPECT_TRUE(car->ragdoll->IsDescendantOf(top));
  // Every bone relay of the copy reports to this car.
  auto relays = top->GetComponentsInChildren<game::RagdollCollider>();
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(relays.empty());
  for (auto* relay : relays) EXPECT_EQ(relay->vehicle.Get(), car);
}

}  // namespace

namespace {

TEST(RigSetup, ACopyOfAnInactiveCarTemplateBuildsItsOwnRigWhenSwitchedOn) {
  engine::World world;
  vs::CarSpec spec;
  spec.rider = true;
  vs::Json objects = vs::RoadObjects({});
  vs::Json templ = vs::CarObject(spec);
  // Being inactive keeps the template from building its rig on load, so the copy starts from the
  // plain, unbuilt car.
  templ["active"] = false;
  objects.push_back(templ);
  vs::LoadScene(world, vs::Scene(objects));
  engine::Object* original = world.Find("Car");
  ASSERT_NE(original, nullptr);
  EXPECT_FALSE(original->GetComponent<vehicleController>()->RigBuilt());

  engine::Object* copy = world.Instantiate(*original, Vec3(0, 0, 20), engine::Identity());
  // No frame runs between this call and the check of RigBuilt, so the rig has to be built within
  // the activation itself.
  copy->SetActive(true);
  auto* car = copy->GetComponent<vehicleController>();
  ASSERT_TRUE(car->RigBuilt());
  // Building moves the car's look under the suspension body. The rider template being found there
  // shows that the copy's reference points into its own hierarchy and not to the original's rider.
  EXPECT_TRUE(car->ragdollPlayer->IsDescendantOf(car->suspensionBody.Get()));
  vs::RunFrames(world, 30);
  EXPECT_EQ(car->tiresOnGround, 4);
  // The copy was placed at z 20, and the body stands at the mean of the wheel positions, (1.3 -
  // 1.25) / 2 = 0.025 further on.
  EXPECT_NEAR(car->Owner().Position().z, 20.025f, 0.01);
  ASSERT_NE(car->ragdoll.Get(), nullptr);
  EXPECT_GT(car->ragdoll->Position().y, 1);
  // Checked again at the end, because switching on and running the copy must leave the template
  // unbuilt and ready for further copies.
  EXPECT_FALSE(original->GetComponent<vehicleController>()->RigBuilt());
}

}  // namespace
