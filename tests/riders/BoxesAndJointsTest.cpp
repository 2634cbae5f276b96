// Parcel stacking, the rig's joints to its plate, and the offset follower.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "riders/CharacterList.h"
#include "riders/CustomFixedJoint.h"
#include "tests/support/RiderScenario.h"

namespace {

using engine::Object;
using engine::Rigidbody;
using engine::Vec3;
using riderscenario::Step;

// Builds `name` under `parent` switched off, lets `setUp` configure it, then switches it on,
// so bodies and joints join the simulation fully configured.
template <class Fn>
Object* Make(engine::World& world, const char* name, Object* parent, Vec3 local, Fn setUp) {
  Object* o = world.CreateObject(name, parent);
  o->SetActive(false);
  // The position counts from the parent: a plate made at {0, 1, 0} under a rig at the origin
  // stands at world height 1.
  o->SetLocalPosition(local);
  setUp(*o);
  o->SetActive(true);
  return o;
}

// The fields are set after the component is added, so pass an object that is still switched off,
// as the setUp callbacks given to Make do.
Rigidbody* AddBody(Object& o, float mass, bool kinematic = false) {
  auto* body = o.AddComponent<Rigidbody>();
  body->mass = mass;
  body->isKinematic = kinematic;
  o.AddComponent<engine::BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
  return body;
}

// A rig object with a kinematic plate; the rig's fields are filled by the caller.
struct PlateRig {
  engine::World world;
  Object* rigObject = nullptr;
  game::CharacterList* rig = nullptr;
  Object* plate = nullptr;

  // The rig is still switched off when the constructor returns. That leaves a test room to fill in
  // bones and joint points before Start lets the rig run with them.
  explicit PlateRig(bool withBox, bool kinematicBox = false) {
    rigObject = world.CreateObject("Rig");
    rigObject->SetActive(false);
    rig = rigObject->AddComponent<game::CharacterList>();
    plate = Make(world, "AttachPlate", rigObject, {0, 1, 0},
                 [](Object& o) { o.AddComponent<Rigidbody>()->isKinematic = true; });
    rig->attachPlate = plate;
    if (withBox) {
      // A box that kept this template's place would sit at {5, 5, 5}, far from the -0.482 and the
      // steps of 0.25 that the stacking test expects.
      rig->deliveryBox = Make(world, "DeliveryBox", plate, {5, 5, 5}, [&](Object& o) {
        auto* body = AddBody(o, 0.5f, kinematicBox);
        // With every axis frozen a carried box cannot fall or tip, so RemoveBoxes has to undo this
        // before gravity can act on it.
        body->freezePositionX = body->freezePositionY = body->freezePositionZ = true;
        body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
      });
    }
  }
  // Call this once the rig's fields are filled. The first box exists only after this step.
  void Start() {
    rigObject->SetActive(true);
    Step(world, 1);
  }
};

// Turns a yaw counted from 0 to 360 into one from -180 up to 180, so that a small turn to either
// side can be checked against one range: 306 becomes -54, while 40 stays 40.
float SignedYaw(const Object& o) {
  float yaw = o.LocalEulerAngles().y;
  return yaw >= 180 ? yaw - 360 : yaw;
}

TEST(DeliveryBoxes, StackFromZeroAndALaterBoxStartsAboveTheReleasedOnes) {
  PlateRig s(true);
  // A fixed seed makes whatever the rig draws from the world's generator the same on each run.
  s.world.GetRandom().Seed(7);
  s.Start();
  game::CharacterList& rig = *s.rig;
  EXPECT_FALSE(rig.deliveryBox->ActiveSelf());  // the template hides; one box is made
  ASSERT_EQ(rig.boxes.size(), 1u);
  rig.AddBox();
  rig.AddBox();
  ASSERT_EQ(rig.boxes.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    Object* box = rig.boxes[i];
    EXPECT_EQ(box->Parent(), s.plate);
    EXPECT_TRUE(box->ActiveInHierarchy());
    EXPECT_NEAR(box->LocalPosition().x, -0.482f, 1e-6);
    // Boxes 0, 1 and 2 belong at heights 0, 0.25 and 0.5 above the plate.
    EXPECT_NEAR(box->LocalPosition().y, 0.25f * float(i), 1e-6) << "box " << i;
    EXPECT_NEAR(box->LocalPosition().z, 0, 1e-6);
    const float yaw = SignedYaw(*box);
    // The yaw may be a whole number of degrees from -55 to 54. The extra 0.01 covers rounding when
    // the rotation is read back as angles.
    EXPECT_GE(yaw, -55.01f);
    EXPECT_LE(yaw, 54.01f);
    EXPECT_NEAR(yaw, std::round(yaw), 1e-3) << "whole degrees";
  }

  // Carried boxes ride along; dropped ones fall.
  Step(s.world, 25);
  const Vec3 before = rig.boxes[2]->Position();
  // The plate stands at 1 and the third box 0.5 above it, so after 25 steps of being carried it
  // must still be at 1.5.
  EXPECT_NEAR(before.y, 1.5f, 1e-3);
  rig.RemoveBoxes();
  // RemoveBoxes loosens the boxes but leaves them in the list, so this loop still reaches them and
  // the next box is counted after them.
  for (auto& box : rig.boxes) {
    EXPECT_EQ(box->Parent(), nullptr);
    auto* body = box->GetComponent<Rigidbody>();
    EXPECT_FALSE(body->freezePositionY || body->freezeRotationX || body->freezeRotationZ);
  }
  EXPECT_NEAR(rig.boxes[2]->Position().y, before.y, 1e-5);  // keeps its place in the world
  Step(s.world, 25);
  EXPECT_LT(rig.boxes[2]->Position().y, before.y - 0.5f);

  rig.RemoveBoxes();  // again: no effect on loose boxes
  rig.AddBox();
  ASSERT_EQ(rig.boxes.size(), 4u);
  // The released boxes still count for the height: the new box has index 3, and 3 times 0.25 is
  // 0.75, although the plate itself is empty by now.
  EXPECT_NEAR(rig.boxes[3]->LocalPosition().y, 0.75f, 1e-6);
  EXPECT_EQ(rig.boxes[3]->Parent(), s.plate);
}

TEST(DeliveryBoxes, BoxesOfAKinematicTemplateFallToo) {
  PlateRig s(true, true);
  s.Start();
  game::CharacterList& rig = *s.rig;
  rig.AddBox();
  Step(s.world, 10);
  const Vec3 before = rig.boxes[1]->Position();
  rig.RemoveBoxes();
  Step(s.world, 25);
  // Gravity does not move a kinematic body, so unfreezing the axes would not be enough here. The
  // flag must be cleared as well for the boxes to fall.
  for (auto& box : rig.boxes) EXPECT_FALSE(box->GetComponent<Rigidbody>()->isKinematic);
  EXPECT_LT(rig.boxes[1]->Position().y, before.y - 0.5f);
}

TEST(DeliveryBoxes, ACopyOfAStartedRigStartsWithOneBoxOfItsOwn) {
  PlateRig s(true);
  s.Start();
  s.rigObject->SetActive(false);  // the car hides its template before copying it
  // The original has already made its first box under the plate, so the copy is taken from a rig
  // that holds both the hidden template and a finished box.
  Object* copy = s.world.Instantiate(*s.rigObject, nullptr, true);
  copy->SetActive(true);
  Step(s.world, 1);
  auto* rig = copy->GetComponent<game::CharacterList>();
  ASSERT_EQ(rig->boxes.size(), 1u);
  // A list entry still pointing at the original's box would pass the count above but fail here.
  EXPECT_TRUE(rig->boxes[0]->IsDescendantOf(copy));
  EXPECT_TRUE(rig->boxes[0]->ActiveInHierarchy());
  EXPECT_NEAR(rig->boxes[0]->LocalPosition().y, 0, 1e-6);
  int shownBoxes = 0;
  // Counting the plate's visible children finds a box that came along with the copy without being
  // in its list. The hidden template adds 0 and the copy's own box adds 1.
  for (auto& child : rig->attachPlate->Children()) shownBoxes += child->ActiveSelf();
  EXPECT_EQ(shownBoxes, 1);
}

TEST(DeliveryBoxes, ARigWithoutTemplateStartsWithNoneAndIgnoresAddBox) {
  PlateRig s(false);
  s.Start();
  EXPECT_TRUE(s.rig->boxes.empty());
  s.rig->AddBox();
  s.rig->RemoveBoxes();
  EXPECT_TRUE(s.rig->boxes.empty());
}

TEST(RigJoints, TheSpineTiedToThePlateHangsOnItAndReleasedJointsLetGo) {
  PlateRig s(false);
  // The plate is kinematic, so a bone tied to it by a fixed joint is held up against gravity until
  // that joint goes.
  auto tied = [&](const char* name, Vec3 local) {
    return Make(s.world, name, s.rigObject, local, [&](Object& o) {
      AddBody(o, 1);
      o.AddComponent<engine::FixedJoint>()->connectedBody = s.plate->GetComponent<Rigidbody>();
    });
  };
  Object* hip = tied("Hip", {0, 1, 0.5f});
  Object* legL = tied("LegL", {-0.3f, 1, 0.5f});
  Object* legR = tied("LegR", {0.3f, 1, 0.5f});
  // The spine starts with a body but no joint; ChangeToFixedJoint has to add the one that ties it
  // to the plate.
  Object* spine =
      Make(s.world, "Spine", s.rigObject, {0, 1.5f, 0}, [](Object& o) { AddBody(o, 1); });
  s.rig->boneSpine03 = spine;
  s.rig->removeFixedPoint = hip;
  s.rig->removeFixedPoints = {legL, legR};
  s.Start();

  s.rig->ChangeToFixedJoint();
  auto* spineJoint = spine->GetComponent<engine::FixedJoint>();
  ASSERT_NE(spineJoint, nullptr);
  EXPECT_EQ(spineJoint->connectedBody.Get(), s.plate->GetComponent<Rigidbody>());
  Step(s.world, 30);
  // The spine was still loose during the one step inside Start, so the tolerance leaves room for
  // the little it may have dropped before it was tied.
  EXPECT_NEAR(spine->Position().y, 1.5f, 0.02f);
  EXPECT_NEAR(hip->Position().y, 1, 0.02f);

  s.rig->RemoveFixedJoint();
  Step(s.world, 30);
  for (Object* o : {hip, legL, legR}) {
    EXPECT_EQ(o->GetComponent<engine::FixedJoint>(), nullptr) << o->Name();
    EXPECT_LT(o->Position().y, 0.8f) << o->Name() << " falls once let go";
  }
  // The spine is neither the single joint point nor in the list, so RemoveFixedJoint must leave
  // its tie alone.
  EXPECT_NE(spine->GetComponent<engine::FixedJoint>(), nullptr);
  EXPECT_NEAR(spine->Position().y, 1.5f, 0.02f);
  s.rig->RemoveFixedJoint();  // the joints are gone already: nothing to do

  // A rig without the optional joint point and with an empty list.
  s.rig->removeFixedPoint = nullptr;
  s.rig->removeFixedPoints.clear();
  s.rig->RemoveFixedJoint();
}

// Posed on the roof, a rig's skeleton is drawn only; made a ragdoll, it is simulated again.
TEST(RigPose, APosedSkeletonLeavesTheSimulationAndComesBackMovingAtTheGivenVelocity) {
  PlateRig s(false);
  Object* hip = Make(s.world, "Hip", s.rigObject, {0, 1, 0}, [&](Object& o) {
    AddBody(o, 1);
    o.AddComponent<engine::FixedJoint>()->connectedBody = s.plate->GetComponent<Rigidbody>();
  });
  // The leg is a child of the hip and its joint leads to the hip, not to the plate, so posing has
  // to reach joints further down the skeleton too.
  Object* leg = Make(s.world, "Leg", hip, {0, -0.4f, 0.3f}, [&](Object& o) {
    AddBody(o, 1);
    o.AddComponent<engine::FixedJoint>()->connectedBody = hip->GetComponent<Rigidbody>();
  });
  s.rig->boneHip = hip;
  s.rig->PoseOnRoof();  // as the car does it: before the rig is first switched on
  EXPECT_TRUE(s.rig->IsPosed());
  s.Start();
  auto& physics = s.world.GetSystem<engine::PhysicsWorld>();
  physics.SyncTransforms();
  EXPECT_EQ(physics.BodyCount(), 0u) << "the plate rests with the figure it holds";
  EXPECT_EQ(physics.ColliderCount(), 0u);
  s.rigObject->SetPosition({2, 3, 4});  // the car moves on
  Step(s.world, 30);
  EXPECT_EQ(leg->LocalPosition(), Vec3(0, -0.4f, 0.3f)) << "the pose is kept";
  // The rig's new place {2, 3, 4} plus the hip's local {0, 1, 0} gives {2, 4, 4}.
  EXPECT_EQ(hip->Position(), Vec3(2, 4, 4)) << "the figure rides along";
  for (Object* bone : {hip, leg})
    EXPECT_FALSE(bone->GetComponent<engine::FixedJoint>()->Enabled())
        << bone->Name() << ": a posed joint is switched off, so no step looks at it";

  s.rig->MakeRagdoll(Vec3(1, 2, 30));
  EXPECT_FALSE(s.rig->IsPosed());
  physics.SyncTransforms();
  EXPECT_EQ(physics.BodyCount(), 2u) << "the bones; the plate stays out, holding nothing";
  EXPECT_EQ(physics.ColliderCount(), 2u);
  for (Object* bone : {hip, leg}) {
    EXPECT_TRUE(bone->GetComponent<engine::FixedJoint>()->InSimulation()) << bone->Name();
    EXPECT_EQ(bone->GetComponent<Rigidbody>()->Velocity(), Vec3(1, 2, 30)) << bone->Name();
  }
  // Stopping the leg sets a marker: if the second MakeRagdoll did its work again, the leg would
  // take on {5, 5, 5} instead of staying at rest.
  leg->GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
  s.rig->MakeRagdoll(Vec3(5, 5, 5));
  EXPECT_EQ(leg->GetComponent<Rigidbody>()->Velocity(), Vec3(0)) << "a ragdoll already";

  // A rig without a hip bone has nothing to pose.
  s.rig->boneHip = nullptr;
  s.rig->PoseOnRoof();
  EXPECT_FALSE(s.rig->IsPosed());
}

TEST(CustomFixedJoint, KeepsTheStartOffsetOnTheFarSideOfDest) {
  engine::World world;
  Object* dest = world.CreateObject("Dest");
  dest->SetPosition({3, 1, 0});
  Object* follower = world.CreateObject("Follower");
  follower->SetActive(false);
  follower->SetPosition({1, 1, 0});
  auto* joint = follower->AddComponent<game::CustomFixedJoint>();
  joint->dest = dest;
  follower->SetActive(true);

  world.Frame(0.03f);  // exactly one physics step
  // The first step stores dest minus the follower's place, {3, 1, 0} - {1, 1, 0} = {2, 0, 0}, and
  // puts the follower at dest plus that. It therefore jumps from 2 units left of dest to 2 units
  // right of it.
  EXPECT_EQ(joint->dist, Vec3(2, 0, 0));
  EXPECT_EQ(follower->Position(), Vec3(5, 1, 0));  // 2 units to the right of dest
  dest->SetPosition({3, 4, -2});
  world.Frame(0.03f);
  // The stored offset is kept and not measured again: {3, 4, -2} plus {2, 0, 0} gives {5, 4, -2}.
  EXPECT_EQ(follower->Position(), Vec3(5, 4, -2));
}

}  // namespace
