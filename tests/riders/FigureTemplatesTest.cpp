// The game's rider and passenger figures as they load from the assets: the numbering the car
// and the shop rely on, the rider held on a moving, turning roof by its joints, letting go of
// them, and waiting passengers that show random looks and idles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/Layers.h"
#include "riders/CharacterInfo.h"
#include "riders/CharacterList.h"
#include "riders/Passenger.h"
#include "riders/RagdollCollider.h"
#include "riders/RagdollPlayer.h"
#include "tests/support/RiderScenario.h"

namespace {

using engine::Object;
using engine::Vec3;
using riderscenario::Step;

constexpr int kCarDefaultCharacter = 17;

TEST(RiderTemplate, NumbersEveryLookOfBothRigsAndShowsTheDefaultCharacter) {
  engine::World world;
  riderscenario::LoadRiderOnRoof(world);
  auto* rider = world.FindFirst<game::RagdollPlayer>();
  ASSERT_NE(rider, nullptr);
  ASSERT_EQ(rider->characterLists.size(), 2u);
  // Character numbers start at 0, so number 17 needs at least 18 looks over both rigs.
  EXPECT_GE(rider->GetCharacterCount(), kCarDefaultCharacter + 1);
  EXPECT_EQ(rider->SelectedCharacter(), kCarDefaultCharacter);
  game::CharacterList* shown = rider->selectedCharacterList.Get();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->selectedCharacter->ActiveInHierarchy());

  int girls = 0;
  for (int i = 0; i < rider->GetCharacterCount(); ++i) {
    // ChangeCharacter changes which look is selected, so the checks on the default character have
    // to come before this loop.
    game::CharacterInfo* info = rider->ChangeCharacter(i);
    ASSERT_NE(info, nullptr) << "character " << i;
    girls += info->isGirl;
  }
  // The two bounds ask for at least three girls and at least four others without fixing the exact
  // numbers, so looks can be added to the assets.
  EXPECT_GE(girls, 3);
  EXPECT_LT(girls, rider->GetCharacterCount() - 3);

  int withBox = 0;
  for (auto& rig : rider->characterLists) {
    ASSERT_TRUE(rig->boneHip && rig->boneSpine03 && rig->attachPlate);
    EXPECT_NE(rig->attachPlate->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_NE(rig->removeFixedPoint->GetComponent<engine::FixedJoint>(), nullptr);
    for (auto& p : rig->removeFixedPoints)
      EXPECT_NE(p->GetComponent<engine::FixedJoint>(), nullptr);
    auto relays = rig->boneHip->GetComponentsInChildren<game::RagdollCollider>(true);
    EXPECT_EQ(relays.size(), 11u);
    int hard = 0;
    for (auto* relay : relays) {
      // The comparison is with the hip of the relay's own rig, so a relay wired to the other rig's
      // skeleton fails here.
      EXPECT_EQ(relay->boneHip.Get(), rig->boneHip.Get());
      EXPECT_EQ(relay->Owner().Layer(), game::layers::Index(world, game::layers::RagDoll));
      hard += relay->isTouchDead;
    }
    EXPECT_EQ(hard, 3) << "hip, spine and head";
    withBox += bool(rig->deliveryBox);
  }
  EXPECT_GE(withBox, 1);
}

// Puts the loaded rider on a roof that is moved by velocity and lets five frames pass before a
// test measures anything. Tests move the roof through Drive and read places through OnRoof.
struct RoofRide {
  engine::World world;
  Object* roof = nullptr;
  engine::Rigidbody* roofBody = nullptr;
  game::RagdollPlayer* rider = nullptr;
  game::CharacterList* rig = nullptr;

  RoofRide() {
    riderscenario::LoadRiderOnRoof(world);
    roof = world.Find("Roof");
    // Driven like the car body: a heavy dynamic body pushed by its velocity.
    roofBody = roof->GetComponent<engine::Rigidbody>();
    roofBody->SetKinematic(false);
    // There is no ground under the roof in this setup, so with gravity on it would start to fall
    // between the velocity settings.
    roofBody->SetUseGravity(false);
    rider = world.FindFirst<game::RagdollPlayer>();
    rig = rider->selectedCharacterList.Get();
    Step(world, 5, 1.0f / 60);
  }
  // Drives the roof forward at `speed` while turning at `turn` degrees per second.
  void Drive(float seconds, float speed, float turn) {
    const float dt = 1.0f / 60;
    // Rounding keeps a product just under a whole number from losing a frame: 0.2 seconds gives 12
    // frames and 1/60 of a second gives 1.
    for (long i = 0; i < std::lround(seconds * 60); ++i) {
      // The velocity is set anew each frame along the current forward direction. A turning roof
      // therefore drives a curve, and the pull of the figure on it does not add up over the
      // frames.
      roofBody->SetVelocity(roof->Forward() * speed);
      roofBody->SetAngularVelocity({0, turn * engine::kDeg2Rad, 0});
      world.Frame(dt);
    }
  }
  // Seen from the roof, its own travel and turning drop out, so what is left is how far the figure
  // has shifted on it.
  Vec3 OnRoof(Object* o) const { return roof->InverseTransformPoint(o->Position()); }
};

TEST(RiderTemplate, SitsOnARoofThatDrivesAndTurns) {
  RoofRide s;
  ASSERT_NE(s.rig, nullptr);
  Object* hip = s.rig->boneHip;
  Object* head = s.rig->boneSpine03->FindChild("Head");
  ASSERT_NE(head, nullptr);
  const Vec3 hipStart = s.OnRoof(hip), headStart = s.OnRoof(head);

  s.Drive(2, 15, 0);
  s.Drive(2, 15, 40);
  EXPECT_LT(glm::length(s.OnRoof(hip) - hipStart), 0.05f);
  EXPECT_LT(glm::length(s.OnRoof(head) - headStart), 0.1f);
  // Two seconds at 15 give 30 units straight ahead, and two more at 40 degrees per second an 80
  // degree arc of the same length. That ends about 54 units from the start, so the checks above
  // are not passed by a roof that hardly moved.
  EXPECT_GT(glm::length(s.roof->Position()), 40.0f);
  // The parcel rides beside the figure.
  ASSERT_EQ(s.rig->boxes.size(), 1u);
  EXPECT_TRUE(s.rig->boxes[0]->ActiveInHierarchy());
  // The parcel's place is measured from where the hip started on the roof, 0.482 to its left.
  EXPECT_LT(glm::length(s.OnRoof(s.rig->boxes[0]) - (hipStart + Vec3(-0.482f, 0, 0))), 0.05f);
}

TEST(RiderTemplate, LetGoOfItsStiffJointsTheFigureRocksButStaysOnTheRoof) {
  RoofRide s;
  s.rig->RemoveFixedJoint();
  s.Drive(0.2f, 0, 0);
  for (auto& p : s.rig->removeFixedPoints)
    EXPECT_EQ(p->GetComponent<engine::FixedJoint>(), nullptr) << p->Name();
  EXPECT_EQ(s.rig->removeFixedPoint->GetComponent<engine::FixedJoint>(), nullptr);
  // Letting go takes away fixed joints; the hinge at the hip has to remain for the figure to rock
  // in place.
  EXPECT_NE(s.rig->boneHip->GetComponent<engine::HingeJoint>(), nullptr);

  Object* hip = s.rig->boneHip;
  Object* head = s.rig->boneSpine03->FindChild("Head");
  const Vec3 headStart = s.OnRoof(head);
  s.Drive(1.5f, 15, 30);
  // A hard stop throws the loose upper body forward.
  float swing = 0;
  // The stop is stepped one frame at a time to catch the widest swing. A single look after the
  // half second could miss it, as the body may have swung back by then.
  for (int i = 0; i < 30; ++i) {
    s.Drive(1.0f / 60, 0, 0);
    swing = std::max(swing, glm::length(s.OnRoof(head) - headStart));
  }
  EXPECT_GT(swing, 0.05f) << "the loose figure moves on the roof";
  EXPECT_LT(glm::length(s.OnRoof(hip) - Vec3(0, 0.64f, 0)), 0.3f) << "hip still on the plate";
}

// The limbs that ride without bodies of their own, each drawn at its pose child.
constexpr const char* kSwingingLimbs[] = {
    "Spine/Head",    "Spine/UpperArmL",         "Spine/UpperArmL/LowerArmL",
    "Spine/UpperArmR", "Spine/UpperArmR/LowerArmR", "UpperLegL",
    "UpperLegL/LowerLegL", "UpperLegR",           "UpperLegR/LowerLegR"};

// The path is counted from the hip, and the bone it names must exist and have a Pose child, since
// the result is used without a check.
Object* PoseOf(const game::CharacterList& rig, const char* bone) {
  return rig.boneHip->FindPath(bone)->FindChild("Pose");
}

// How far each limb is drawn turned from the bone it rides as, in degrees.
float Swung(const game::CharacterList& rig, const char* bone) {
  Object* pose = PoseOf(rig, bone);
  const engine::Quat q = glm::inverse(pose->Parent()->Rotation()) * pose->Rotation();
  // A unit quaternion's w is the cosine of half its angle, so 0.866 gives about 60 degrees. The
  // absolute value is needed because q and -q are the same turn, and the cap at 1 keeps a rounding
  // error from making acos return NaN.
  return glm::degrees(2 * std::acos(std::min(1.0f, std::fabs(q.w))));
}

// Which body each bone's collider belongs to, and the masses of the bodies in the simulation.
struct Bodies {
  // Gathered once and including bodies that are switched off, so it can hold 11 bodies while Live
  // reports 1. Build it again for a copied rig, whose bodies are different ones.
  std::vector<engine::Rigidbody*> all;
  explicit Bodies(const game::CharacterList& rig)
      : all(rig.boneHip->GetComponentsInChildren<engine::Rigidbody>()) {}
  engine::Rigidbody* Of(const char* path, const game::CharacterList& rig) const {
    // An empty path stands for the hip itself.
    Object* bone = path[0] ? rig.boneHip->FindPath(path) : rig.boneHip.Get();
    // The collider is asked rather than the bone, because a bone's own body may be switched off
    // while its collider belongs to the body of a bone above it.
    return bone->GetComponent<engine::Collider>()->AttachedRigidbody();
  }
  int Live() const {
    return int(std::count_if(all.begin(), all.end(), [](auto* b) { return b->Enabled(); }));
  }
  // Adds up the enabled bodies only, which shows whether mass is lost or counted twice when bodies
  // are merged or split.
  float Mass() const {
    float m = 0;
    for (auto* b : all)
      if (b->Enabled()) m += b->mass;
    return m;
  }
};

TEST(RiderTemplate, RidesStiffAsOneBodyThenLooseOnItsHipAndTorsoThenWhole) {
  RoofRide s;
  game::CharacterList& rig = *s.rig;
  Bodies bodies(rig);
  ASSERT_EQ(bodies.all.size(), 11u);
  auto* hip = rig.boneHip->GetComponent<engine::Rigidbody>();
  auto* spine = rig.boneSpine03->GetComponent<engine::Rigidbody>();

  // Stiff: one body, as heavy as the whole figure, every bone's collider on it.
  EXPECT_TRUE(rig.IsRiding());
  EXPECT_EQ(bodies.Live(), 1);
  // While the figure is stiff the hip has the mass of the whole figure, so this is the total that
  // the later stages must add up to.
  const float whole = hip->mass;
  for (const char* bone : {"", "Spine", "Spine/Head", "Spine/UpperArmL/LowerArmL", "UpperLegR"})
    EXPECT_EQ(bodies.Of(bone, rig), hip) << bone;

  // Let go: the hip and the torso, each with the bones that ride on it.
  rig.RemoveFixedJoint();
  EXPECT_TRUE(rig.IsRiding());
  ASSERT_EQ(rig.looseBones.size(), 1u);
  // The torso is the one bone listed as loose. The hip is simulated too but is not in this list.
  EXPECT_EQ(rig.looseBones[0].Get(), rig.boneSpine03.Get());
  EXPECT_EQ(bodies.Live(), 2);
  EXPECT_FLOAT_EQ(bodies.Mass(), whole);
  s.Drive(0.1f, 10, 0);
  for (const char* bone : {"Spine", "Spine/Head", "Spine/UpperArmL/LowerArmL", "Spine/UpperArmR"})
    EXPECT_EQ(bodies.Of(bone, rig), spine) << bone;
  for (const char* bone : {"", "UpperLegL", "UpperLegR/LowerLegR"})
    EXPECT_EQ(bodies.Of(bone, rig), hip) << bone;
  // The bones' own masses are 3, as the checks after FreeLimbs show, so anything above that is the
  // mass of limbs riding along.
  EXPECT_GT(spine->mass, 3.0f) << "the torso carries the head and arms";
  EXPECT_GT(hip->mass, 3.0f) << "the hip carries the legs";

  // Whole: every bone its own body, its own mass, moving as it rode.
  s.Drive(0.5f, 10, 60);
  Object* hand = rig.boneHip->FindPath("Spine/UpperArmL/LowerArmL");
  // This is the torso's velocity at the point where the forearm is drawn, with the part that comes
  // from its spin. The drawn pose is used because a swung limb shows away from its bone, and the
  // freed body must go on with this motion.
  const Vec3 handMotion = spine->PointVelocity(PoseOf(rig, "Spine/UpperArmL/LowerArmL")->Position());
  const Vec3 spineTurn = spine->AngularVelocity();
  // Guards the comparison below: if the figure were almost at rest, a body freed with no velocity
  // could pass it too.
  EXPECT_GT(glm::length(handMotion), 5.0f);
  rig.FreeLimbs();
  EXPECT_FALSE(rig.IsRiding());
  EXPECT_EQ(bodies.Live(), 11);
  EXPECT_FLOAT_EQ(bodies.Mass(), whole);
  EXPECT_FLOAT_EQ(hip->mass, 3.0f);
  EXPECT_FLOAT_EQ(spine->mass, 3.0f);
  auto* handBody = hand->GetComponent<engine::Rigidbody>();
  // Read before another frame runs, so gravity and joints have not changed the velocity yet and
  // the tolerance can be tiny.
  EXPECT_LT(glm::length(handBody->Velocity() - handMotion), 1e-4f);
  // The roof turns at 60 degrees per second, about 1.05 radians, so the torso must have taken up
  // about half of that at least.
  EXPECT_GT(std::fabs(spineTurn.y), 0.5f) << "the roof turns";
  EXPECT_LT(glm::length(handBody->AngularVelocity() - spineTurn), 1e-4f);
  s.Drive(0.1f, 10, 0);
  for (const char* bone : {"Spine/Head", "Spine/UpperArmL/LowerArmL", "UpperLegR/LowerLegR"})
    EXPECT_EQ(bodies.Of(bone, rig), rig.boneHip->FindPath(bone)->GetComponent<engine::Rigidbody>())
        << bone;
  EXPECT_LT(glm::length(s.OnRoof(rig.boneHip) - Vec3(0, 0.64f, 0)), 0.3f) << "still on the plate";
}

TEST(RiderTemplate, AFigureNotHeldByItsPlateRidesWhole) {
  engine::World world;
  riderscenario::LoadRiderOnRoof(world);
  auto* rider = world.FindFirst<game::RagdollPlayer>();
  game::CharacterList* rig = rider->selectedCharacterList.Get();
  // Its hip's joints tied to the world instead: nothing carries the figure.
  for (auto* joint : rig->boneHip->GetComponents<engine::Joint>()) joint->connectedBody = nullptr;
  Step(world, 2, 1.0f / 60);
  EXPECT_FALSE(rig->IsRiding());
  // With no plate holding the hip the bodies are not merged, and all 11 stay in the simulation.
  EXPECT_EQ(Bodies(*rig).Live(), 11);
}

TEST(RiderTemplate, SwitchedOffTheFigureIsWholeSoACopyStartsWholeAndRidesOnItsOwn) {
  RoofRide s;
  Bodies bodies(*s.rig);
  auto* hip = s.rig->boneHip->GetComponent<engine::Rigidbody>();
  const float whole = hip->mass;
  Object* templ = &s.rider->Owner();
  templ->SetActive(false);
  EXPECT_FALSE(s.rig->IsRiding());
  EXPECT_EQ(bodies.Live(), 11);
  // Switching off has to undo the merging at once, without a step in between. A copy taken from a
  // merged figure would start with the limbs' bodies off and with their mass already added to the
  // hip.
  EXPECT_FLOAT_EQ(hip->mass, 3.0f);
  Object* copy = s.world.Instantiate(*templ, templ->Position(), engine::Identity(), templ->Parent());
  copy->SetActive(true);
  Step(s.world, 2, 1.0f / 60);
  game::CharacterList* rig = copy->GetComponent<game::RagdollPlayer>()->selectedCharacterList.Get();
  EXPECT_TRUE(rig->IsRiding());
  EXPECT_EQ(Bodies(*rig).Live(), 1);
  // The copy merges its own bodies and reaches the same total as the original, so no mass was
  // carried over and added a second time.
  EXPECT_FLOAT_EQ(rig->boneHip->GetComponent<engine::Rigidbody>()->mass, whole);
  templ->SetActive(true);
  // No step runs before this check, so riding has to resume within SetActive itself.
  EXPECT_TRUE(s.rig->IsRiding()) << "switched on again it rides as before";
  EXPECT_EQ(bodies.Live(), 1);
}

TEST(RiderTemplate, ACopyTakesTheCarsCallsAsTheCarMakesThem) {
  RoofRide s;
  Object* templ = &s.rider->Owner();
  templ->SetActive(false);
  Object* copy =
      s.world.Instantiate(*templ, templ->Position(), engine::Identity(), templ->Parent());
  auto* player = copy->GetComponent<game::RagdollPlayer>();
  // The template is switched off, so the copy is too, and both calls reach a figure that has not
  // started yet. Its start must not undo the chosen look or the new tie.
  player->ChangeToPassengerCharacter(3);
  player->selectedCharacterList->ChangeToFixedJoint();
  copy->SetActive(true);
  Step(s.world, 30, 1.0f / 60);
  game::CharacterList* rig = player->selectedCharacterList.Get();
  // Passenger look 3 is found in the first rig, at index 3 of its characters.
  EXPECT_EQ(rig, player->characterLists[0].Get());
  EXPECT_TRUE(rig->characters[3]->ActiveInHierarchy());
  EXPECT_TRUE(rig->boneHip->IsDescendantOf(copy));
  // The rig's own stiffener first, then the tie that ChangeToFixedJoint added.
  auto spineJoints = rig->boneSpine03->GetComponents<engine::FixedJoint>();
  ASSERT_EQ(spineJoints.size(), 2u);
  EXPECT_EQ(spineJoints[1]->connectedBody.Get(),
            rig->attachPlate->GetComponent<engine::Rigidbody>());
  EXPECT_TRUE(spineJoints[1]->InSimulation());
  // Kept so that the joint left over later can be told from the rig's own stiffener; a count of
  // one would not show which of the two survived.
  engine::FixedJoint* tie = spineJoints[1];
  rig->RemoveFixedJoint();
  Step(s.world, 2, 1.0f / 60);
  spineJoints = rig->boneSpine03->GetComponents<engine::FixedJoint>();
  ASSERT_EQ(spineJoints.size(), 1u);
  EXPECT_EQ(spineJoints[0], tie) << "letting go keeps the passenger's tie";
  // Choosing a passenger look leaves the rider's own character number as it was, at 17.
  EXPECT_EQ(player->SelectedCharacter(), kCarDefaultCharacter);
  EXPECT_TRUE(rig->boxes.empty()) << "rig 0 carries no parcels";
}

// Loose on the roof: a lane change to the right at 15 m/s, over 0.4 s.
struct LaneChange : RoofRide {
  // Three seconds of straight driving let the limbs come to rest after the joints are released, so
  // what a test sees afterwards comes from the sideways push.
  LaneChange() {
    rig->RemoveFixedJoint();
    Drive(3, 15, 0);
  }
  // Unlike Drive, this holds the turning at zero and adds a speed to the right, so the roof slides
  // sideways while facing the same way.
  void Sideways(float seconds, float sideSpeed) {
    const float dt = 1.0f / 60;
    for (long i = 0; i < std::lround(seconds * 60); ++i) {
      roofBody->SetVelocity(roof->Forward() * 15.0f + roof->Right() * sideSpeed);
      roofBody->SetAngularVelocity(Vec3(0));
      world.Frame(dt);
    }
  }
};

TEST(RiderTemplate, LooseLimbsSwingOutAgainstASidewaysPushAndSettleBack) {
  LaneChange s;
  // The limbs must hang near their riding pose beforehand, or the swing measured below could be
  // left over from earlier motion.
  for (const char* bone : kSwingingLimbs) EXPECT_LT(Swung(*s.rig, bone), 10.0f) << bone;
  // Where the left hand and foot show, across the roof, as the car pulls right.
  auto across = [&](const char* bone) { return s.OnRoof(PoseOf(*s.rig, bone)).x; };
  const float hand = across("Spine/UpperArmL/LowerArmL"), foot = across("UpperLegL/LowerLegL");
  float handOut = 0, footOut = 0, mostSwung = 0;
  for (int i = 0; i < 24; ++i) {
    // Over 24 frames, 0.4 seconds, the sideways speed climbs in steps of 0.25 up to 6 m/s, a
    // steady push of 15 m/s².
    s.Sideways(1.0f / 60, 6.0f * float(i + 1) / 24);
    // Left is negative x on the roof, so the smallest value seen is the furthest swing to the left
    // of where the hand began.
    handOut = std::min(handOut, across("Spine/UpperArmL/LowerArmL") - hand);
    footOut = std::min(footOut, across("UpperLegL/LowerLegL") - foot);
    for (const char* bone : kSwingingLimbs) mostSwung = std::max(mostSwung, Swung(*s.rig, bone));
  }
  EXPECT_LT(handOut, -0.05f) << "the hand is flung left, away from the pull";
  EXPECT_LT(footOut, -0.03f) << "so is the foot";
  EXPECT_GT(mostSwung, 30.0f);
  // Driving on straight, every limb comes back to the pose it rides in.
  s.Sideways(3, 6);
  for (const char* bone : kSwingingLimbs) EXPECT_LT(Swung(*s.rig, bone), 10.0f) << bone;
}

TEST(RiderTemplate, StiffLimbsDoNotSwing) {
  RoofRide s;
  s.Drive(0.3f, 15, 0);
  s.Drive(0.3f, 0, 90);
  // The comparison is exact although the roof has just braked and turned: a stiff figure's limbs
  // get no swing at all, not even a small one.
  for (const char* bone : kSwingingLimbs) EXPECT_EQ(Swung(*s.rig, bone), 0.0f) << bone;
}

// How a limb is drawn turned from the limb or body it hangs from.
engine::Quat ShownTurn(const game::CharacterList& rig, const char* bone) {
  Object* drawn = PoseOf(rig, bone);
  Object* up = drawn->Parent()->Parent();
  // If the bone above is itself drawn at a Pose child, the turn is measured from that, as for
  // LowerArmL under UpperArmL. Otherwise the bone above is the reference. This gives the same
  // reading before and after the limbs are freed.
  if (Object* upPose = up->FindChild("Pose")) up = upPose;
  return glm::inverse(up->Rotation()) * drawn->Rotation();
}

float DegreesBetween(engine::Quat a, engine::Quat b) {
  // The dot product of two unit quaternions is the cosine of half the angle between them: 1 gives
  // 0 degrees, and about 0.707 gives 90.
  return glm::degrees(2 * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

// Freed mid-swing, each limb goes on from the pose it shows, which its joint reads within its
// limits.
TEST(RiderTemplate, LimbsFreedMidSwingGoOnFromThePoseTheyShow) {
  LaneChange s;
  // Reaching 6 m/s in 18 frames, 0.3 seconds, pushes at 20 m/s², and the loop ends while the limbs
  // are still flung out.
  for (int i = 0; i < 18; ++i) s.Sideways(1.0f / 60, 6.0f * float(i + 1) / 18);
  std::vector<engine::Quat> shown;
  float mostSwung = 0;
  for (const char* bone : kSwingingLimbs) {
    // This has to be recorded before FreeLimbs, which puts the Pose children back on their bones
    // and moves the turn into the bones themselves.
    shown.push_back(ShownTurn(*s.rig, bone));
    mostSwung = std::max(mostSwung, Swung(*s.rig, bone));
  }
  EXPECT_GT(mostSwung, 30.0f);
  s.rig->FreeLimbs();
  // Frames of exactly one fixed step let the physics run on the freed limbs, and two of them are
  // few enough for the limbs to stay within 8 degrees of the recorded pose.
  for (int i = 0; i < 2; ++i) s.world.Frame(engine::Time::kFixedStep);
  bool anyAtALimit = false;
  for (size_t i = 0; i < std::size(kSwingingLimbs); ++i) {
    const char* bone = kSwingingLimbs[i];
    Object* pose = PoseOf(*s.rig, bone);
    EXPECT_EQ(pose->LocalPosition(), Vec3(0)) << bone << " is drawn at its bone again";
    EXPECT_EQ(pose->LocalRotation(), engine::Identity()) << bone;
    EXPECT_LT(DegreesBetween(ShownTurn(*s.rig, bone), shown[i]), 8.0f) << bone;
    auto* joint = pose->Parent()->GetComponent<engine::CharacterJoint>();
    const Vec3 a = joint->Angles();
    // One degree of slack, since a joint's limit may be overstepped slightly while it is being
    // solved.
    const float slack = 1;
    EXPECT_GE(a.x, joint->lowTwistLimit.limit - slack) << bone;
    EXPECT_LE(a.x, joint->highTwistLimit.limit + slack) << bone;
    EXPECT_LE(std::fabs(a.y), joint->swing1Limit.limit + slack) << bone;
    EXPECT_LE(std::fabs(a.z), joint->swing2Limit.limit + slack) << bone;
    // Being within 2 degrees of a limit shows that the angles count from the riding pose. Had the
    // joints taken the swung pose as their zero, the angles would read close to 0 and the limit
    // checks above would pass without showing anything.
    anyAtALimit = anyAtALimit || std::fabs(a.y) > joint->swing1Limit.limit - 2 * slack ||
                  a.x < joint->lowTwistLimit.limit + 2 * slack ||
                  a.x > joint->highTwistLimit.limit - 2 * slack;
  }
  EXPECT_TRUE(anyAtALimit) << "the joints take their frames from the riding pose";
}

// Each figure draws its look, then its idle, from the shared generator when it starts: the
// looks shown are exactly that sequence, over every model of its rig, one model at a time.
TEST(PassengerTemplate, EachWaitingFigureShowsOneRandomLookAndPlaysARandomIdle) {
  engine::World world;
  riderscenario::LoadObjectFile(world, riderscenario::PassengerTemplatePath());
  Object* templ = world.Roots().front().get();
  // Switched off before the first frame, the template does not start and so draws nothing from the
  // generator. Its copies also wait until they are switched on.
  templ->SetActive(false);
  auto* model = templ->GetComponent<game::Passenger>();
  ASSERT_NE(model, nullptr);
  const int looks = model->characterList->ModelCount();
  ASSERT_GE(looks, 2);
  constexpr int kSeed = 11;
  world.GetRandom().Seed(kSeed);
  // A second generator with the same seed repeats the world's sequence, so the test can work out
  // what each figure must have drawn.
  engine::Random replay(kSeed);
  std::set<int> seen;
  std::set<std::string> idles;
  // Eight copies for each look give every look a good chance to turn up, and the fixed seed makes
  // the outcome repeatable. Earlier copies stay in the world and run on, so a figure that drew a
  // second time would shift the sequence for those after it.
  for (int i = 0; i < 8 * looks; ++i) {
    Object* copy = world.Instantiate(*templ, Vec3(float(i), 0, 0), engine::Identity());
    copy->SetActive(true);
    world.Frame(1.0f / 60);
    auto* passenger = copy->GetComponent<game::Passenger>();
    auto& rig = *passenger->characterList;
    // The look is drawn before the idle, with the same ranges as the figure uses. Swapping the two
    // draws or adding one would put the replay out of step from there on.
    const int look = replay.Range(0, looks);
    const auto& clips = passenger->animator->Clips();
    // Stops the test before the draw below would index into an empty list.
    ASSERT_FALSE(clips.empty());
    const std::string idle = clips[size_t(replay.Range(0, int(clips.size())))]->name;
    ASSERT_EQ(passenger->selectedCharacter, look) << "copy " << i;
    for (int m = 0; m < rig.ModelCount(); ++m)
      EXPECT_EQ(rig.characters[size_t(m)]->ActiveInHierarchy(), m == look) << "copy " << i;
    EXPECT_EQ(passenger->animator->CurrentState(), idle) << "copy " << i;
    EXPECT_TRUE(passenger->animator->poseOnlyToDraw) << "the waiting figure is only drawn";
    seen.insert(look);
    idles.insert(idle);
  }
  EXPECT_EQ(int(seen.size()), looks) << "every look of the rig comes up";
  EXPECT_GE(idles.size(), 3u);
}

}  // namespace
