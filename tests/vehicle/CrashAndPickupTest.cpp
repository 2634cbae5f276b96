// The car's run: hits and lives, the crash that lets go of the riders and flings them, the
// stop in Dead, rank, bounces, the revival, and what the car takes on the road: passengers that
// stack under the player's rider, gold, boosts and near passes of traffic.
#include <gtest/gtest.h>

#include <cmath>

#include "course/CourseNPC.h"
#include "course/ItemObject.h"
#include "course/NPCCar.h"
#include "economy/Shop.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/services/DeviceServices.h"
#include "engine/store/StoreSystem.h"
#include "game/Layers.h"
#include "riders/CharacterList.h"
#include "riders/Passenger.h"
#include "riders/RagdollCollider.h"
#include "riders/RagdollPlayer.h"
#include "stage/StageManager.h"
#include "tests/support/ExpectVec.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/vehicleController.h"

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using game::vehicleController;
using State = vehicleController::State;
namespace vs = vehiclescenario;
using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;
using testsupport::ExpectVecNear;

namespace {

// The car with the game's rider, its effect templates and sounds, and a shop for the gold.
struct RunFixture : ::testing::Test {
  void SetUp() override { Load(true); }

  // Builds the scene as JSON, loads it and leaves the car in Run one frame on. Tests also call
  // this halfway through to start over; `car` and `shop` are looked up again here, but a test must
  // fetch its other pointers into the scene itself.
  void Load(bool rider) {
    // The score is static, so it outlives the world of one test. Left as it was, it would break
    // the exact totals checked below, such as 3 and 20.
    game::StageManager::score = 0;
    vs::Json objects = vs::RoadObjects({});
    vs::CarSpec setup;
    setup.rider = rider;
    // The last three numbers are what the tests calculate with: a throw upwards of 8, plus 0.5 for
    // each passenger, and 1.2 m between one rider in the stack and the next.
    setup.controller = {{"crashEffect", "Car/Effects/Crash"},
                        {"speedUpEffect", "Car/Effects/SpeedUp"},
                        {"speedUpFire", "Car/Effects/Fire"},
                        {"passScoreUp", "Car/Effects/ScoreUp"},
                        {"passCoinParticle", "Car/Effects/PassCoin"},
                        {"crashSound", "Crash"},
                        {"ragdolCrashSound", "Thud"},
                        {"speedUpSound", "Boost"},
                        {"coinSound", "Coin"},
                        {"npcDeadSound", "NpcDead"},
                        {"bounceSound", "Bounce"},
                        {"npcDeadClips", {"Male1", "Male2"}},
                        {"npcGirlDeadClips", {"Female1", "Female2"}},
                        {"ragdollVelocityY", 8},
                        {"ragdollVelocityYAdd", 0.5},
                        {"upRagdollDist", 1.2}};
    vs::Json car = vs::CarObject(setup);
    vs::Json effects = vs::Json::array();
    // The templates are inactive, so a test that finds an active effect has found a copy the car
    // made. The names must match the `Car/Effects/...` paths given to the controller above.
    for (const char* name : {"Crash", "SpeedUp", "Fire", "ScoreUp", "PassCoin"})
      effects.push_back({{"name", name}, {"active", false}});
    car["children"].push_back({{"name", "Effects"}, {"children", effects}});
    objects.push_back(car);
    objects.push_back({{"name", "Shop"}, {"components", vs::Json::array({{{"type", "Shop"}}})}});
    vs::Json scene = vs::Scene(objects);
    vs::Json clips = vs::Json::object();
    // The frequency goes up by 50 before each use, so the ten clips run from 250 for Crash to 700
    // for Female2 and no two are the same tone.
    int f = 200;
    for (const char* name : {"Crash", "Thud", "Boost", "Coin", "NpcDead", "Bounce", "Male1",
                             "Male2", "Female1", "Female2"})
      clips[name] = {{"synth", "tone"}, {"seconds", 0.5}, {"frequency", f += 50}};
    scene["assets"] = {{"clips", clips}};
    vs::LoadScene(world, scene, "run.json");
    // The local JSON value `car` hides the member of the same name, hence `this->`.
    this->car = world.FindFirst<vehicleController>();
    shop = world.FindFirst<game::Shop>();
    // A failed ASSERT returns from this function alone. Called from SetUp it keeps the test body
    // from running, but after a Load inside a test the body goes on.
    ASSERT_NE(this->car, nullptr);
    ASSERT_NE(shop, nullptr);
    vs::RunSeconds(world, 0.3f);
    this->car->SetState(State::Run);
    world.Frame(vs::kFrame);
  }

  // The one-shots in the order they were started. The tests count on that order: they read
  // `back()` as the latest sound, and the hit test checks the first, second and third in turn.
  Clips Sounding() const { return car->OneShotSource()->OneShotsPlaying(); }
  // A contact as the car's bodies report it.
  engine::Collision HitBy(Object* other) {
    // The tests hand this contact straight to the car, with no physics involved, so they decide
    // which contacts fall in the same step. It holds one point in front of the car, with the
    // normal pointing back along z.
    engine::Collision c;
    c.gameObject = other;
    c.contacts.push_back({Vec3(0, 1, 2), Vec3(0, 0, -1)});
    return c;
  }
  Object* OnLayer(std::string_view layer, const char* name = "Other") {
    Object* o = world.CreateObject(name);
    o->SetLayer(game::layers::Index(world, layer));
    return o;
  }
  // The rig of the rider on top at this moment. A pickup and a paid continue both replace
  // `exRagdollPlayer`, so the result must not be kept across either.
  game::CharacterList* TopRig() const {
    return car->exRagdollPlayer->GetComponent<game::RagdollPlayer>()->selectedCharacterList.Get();
  }
  // A waiting passenger on the road, as the passenger spawner places them.
  engine::Collider* PassengerItem(int character) {
    Object* o = world.CreateObject("PassengerItem");
    // The object stays inactive until its item type, passenger and trigger are all in place, so it
    // never becomes active half built. The character is written last, after the activation.
    o->SetActive(false);
    auto* item = o->AddComponent<game::ItemObject>();
    item->itemType = game::ItemObject::ItemType::Passenger;
    o->AddComponent<game::Passenger>();
    auto* trigger = o->AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    o->SetActive(true);
    o->GetComponent<game::Passenger>()->selectedCharacter = character;
    return trigger;
  }
  engine::Collider* Item(game::ItemObject::ItemType type) {
    Object* o = world.CreateObject("Item");
    o->AddComponent<game::ItemObject>()->itemType = type;
    auto* trigger = o->AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    return trigger;
  }
  // Every body of a rider, hip first.
  std::vector<engine::Rigidbody*> Bodies(Object* rider) {
    // The search starts at the hip itself, which is why the hip is entry 0. The crash test relies
    // on this: it checks entry 0 against the hip's stronger throw and the rest against entry 1.
    auto* player = rider->GetComponent<game::RagdollPlayer>();
    return player->selectedCharacterList->boneHip->GetComponentsInChildren<engine::Rigidbody>();
  }

  engine::World world;
  // Both pointers belong to the world and are replaced by each Load.
  vehicleController* car = nullptr;
  game::Shop* shop = nullptr;
};

// ---------------------------------------------------------------- hits

TEST_F(RunFixture, WhatAHitCostsAndSoundsByWhatWasHit) {
  // One row of the table: what is hit, and what is left of the three lives and of the parcel on
  // the rider's rig afterwards.
  struct Case {
    const char* what;
    bool traffic, crashedBefore, pedestrian, girl;
    float lifeAfter;
    bool boxesDropped;
  };
  const Case cases[] = {
      {"traffic", true, false, false, false, 2, true},
      {"wrecked traffic", true, true, false, false, 3, false},
      {"man on foot", false, false, true, false, 2, true},
      {"woman on foot", false, false, true, true, 2, true},
      {"something else", false, false, false, false, 3, false},
  };
  for (const Case& c : cases) {
    // Each row needs a fresh scene: the lives lost, the parcel dropped and the sounds still
    // playing from the row before would spoil its checks.
    Load(true);
    Object* other = OnLayer(game::layers::Ground);
    game::NPCCar* traffic = nullptr;
    if (c.traffic) (traffic = other->AddComponent<game::NPCCar>())->crashed = c.crashedBefore;
    if (c.pedestrian) other->AddComponent<game::CourseNPC>()->isGirl = c.girl;
    ASSERT_EQ(TopRig()->boxes.size(), 1u);
    // Taken before the hit, because the check afterwards is whether this same parcel has lost its
    // parent.
    Object* box = TopRig()->boxes[0];
    car->OnColl(HitBy(other));
    EXPECT_EQ(car->life, c.lifeAfter) << c.what;
    EXPECT_EQ(box->Parent() == nullptr, c.boxesDropped) << c.what;
    if (traffic) {
      EXPECT_TRUE(traffic->crashed) << c.what;
    }
    const Clips sounds = Sounding();
    if (c.pedestrian) {
      // A pedestrian gives three sounds in a fixed order: the hit, a cry, the crash. Either of the
      // two cries for a man or a woman is accepted, so the test doesn't depend on which one is
      // picked.
      ASSERT_EQ(sounds.size(), 3u) << c.what;
      EXPECT_EQ(sounds[0], car->npcDeadSound);
      const Clips& cries = c.girl ? car->npcGirlDeadClips : car->npcDeadClips;
      EXPECT_TRUE(sounds[1] == cries[0] || sounds[1] == cries[1]) << c.what;
      EXPECT_EQ(sounds[2], car->crashSound);
    } else if (c.lifeAfter < 3) {
      EXPECT_EQ(sounds, Clips{car->crashSound}) << c.what;
    } else {
      EXPECT_TRUE(sounds.empty()) << c.what;
    }
  }
}

// The lives go 3, 2 for the cone, still 2 for the cone again in that step, 1 for the barrier,
// still 1 for the cone later, and 0 for the kerb. So a thing hit through OnColl is remembered
// beyond the step, and a different thing is not held back by it.
TEST_F(RunFixture, BothBodiesMeetingOneThingInOneStepAreOneHit) {
  Object* cone = OnLayer(game::layers::Obstacle, "Cone");
  car->OnColl(HitBy(cone));  // the physics body
  car->OnColl(HitBy(cone));  // the suspension body, in the same step
  EXPECT_EQ(car->life, 2);
  car->OnColl(HitBy(OnLayer(game::layers::Obstacle, "Barrier")));
  EXPECT_EQ(car->life, 1) << "another thing in the same step is another hit";
  world.Frame(vs::kFrame);
  world.Frame(vs::kFrame);
  car->OnColl(HitBy(cone));
  EXPECT_EQ(car->life, 1) << "the same thing again in a later step costs nothing more";
  car->OnColl(HitBy(OnLayer(game::layers::Obstacle, "Kerb")));
  EXPECT_EQ(car->life, 0) << "a third thing";
}

// A walker knocked down before (by traffic, say) is passed over as a wrecked car is; one the
// car knocks down in this very step (its own contact handled first) still costs the life.
TEST_F(RunFixture, AWalkerDownAlreadyCostsNothingOneFallingInThisStepCostsALife) {
  Object* down = OnLayer(game::layers::NPCCharacter, "Down");
  down->AddComponent<game::CourseNPC>()->Death();
  // These frames put the fall in an earlier step than the contact. The second walker gets no such
  // frames before its contact, and that is the whole difference between losing no life and losing
  // one.
  world.Frame(vs::kFrame);
  world.Frame(vs::kFrame);
  car->OnColl(HitBy(down));
  EXPECT_EQ(car->life, 3);
  Object* falling = OnLayer(game::layers::NPCCharacter, "Falling");
  falling->AddComponent<game::CourseNPC>()->Death();
  car->OnColl(HitBy(falling));
  EXPECT_EQ(car->life, 2);
  world.Frame(vs::kFrame);
  world.Frame(vs::kFrame);
  // By now this walker too fell in an earlier step, so the contact is passed over.
  car->OnColl(HitBy(falling));
  EXPECT_EQ(car->life, 2) << "one walker, one life";
}

// The rider's bones touching the road in a run are hits too: two bones in one step are one.
TEST_F(RunFixture, TwoRiderBonesOnTheRoadInOneStepAreOneHitAndALaterStepAnother) {
  Object* road = OnLayer(game::layers::Ground, "Road");
  // Road contacts given to OnColl cost nothing, but given to Crash they cost a life. With `false`
  // the run goes on while lives remain; the stack test below passes `true` to crash at once with
  // lives left. Unlike the cone in OnColl, the same road counts again in a later step.
  car->Crash(HitBy(road), false);
  car->Crash(HitBy(road), false);
  EXPECT_EQ(car->life, 2);
  world.Frame(vs::kFrame);
  world.Frame(vs::kFrame);
  car->Crash(HitBy(road), false);
  EXPECT_EQ(car->life, 1);
}

TEST_F(RunFixture, TheThirdTrafficHitEndsTheDriveAndTheEndLineTakesEveryLife) {
  for (int hit = 1; hit <= 3; ++hit) {
    // Each hit needs a traffic car of its own, since one that is already wrecked costs nothing.
    Object* other = OnLayer(game::layers::NPCCar);
    other->AddComponent<game::NPCCar>();
    car->OnColl(HitBy(other));
    EXPECT_EQ(car->currentState, hit < 3 ? State::Run : State::Crash) << hit;
  }
  // A new scene, so that the end line is met with all three lives and is seen to take them in one
  // contact.
  Load(true);
  car->OnColl(HitBy(OnLayer(game::layers::EndLine)));
  EXPECT_EQ(car->life, 0);
  EXPECT_EQ(car->currentState, State::Crash);
}

// ---------------------------------------------------------------- the crash

TEST_F(RunFixture, TheCrashLetsGoOfEveryJointAndFlingsEveryRiderWithinTheDrawnRanges) {
  car->HandleTrigger(*PassengerItem(3));
  car->HandleTrigger(*PassengerItem(15));  // a look of the rig that carries parcels
  world.Frame(vs::kFrame);
  ASSERT_EQ(car->passengerList.size(), 2u);
  world.GetTime().timeScale = 0;  // no physics step between the fling and the checks
  // Gives the whole stack one known speed, from which the throws below can be worked out exactly.
  // Kinematic bodies are left out, as they are not driven by a velocity.
  for (auto* body : car->suspensionBody->GetComponentsInChildren<engine::Rigidbody>())
    if (!body->isKinematic) body->SetVelocity(Vec3(30, 0, 20));
  const int buzzes = engine::VibrateCount(world);
  // Setting the state is not enough for the checks: the frame after it runs the crash that breaks
  // the joints and throws the riders.
  car->SetState(State::Crash);
  world.Frame(vs::kFrame);
  EXPECT_EQ(engine::VibrateCount(world), buzzes + 1) << "the crash buzzes the phone";

  // A break force of 0 is a joint that has let go, infinity one that never breaks. The 16 fixed
  // joints are two passengers with 7 + 1 each; the 3 hinges are two passengers and the player's
  // rider.
  int fixed = 0, hinges = 0;
  for (auto* joint : car->suspensionBody->GetComponentsInChildren<engine::FixedJoint>()) {
    EXPECT_EQ(joint->breakForce, 0);
    EXPECT_EQ(joint->breakTorque, 0);
    ++fixed;
  }
  for (auto* joint : car->suspensionBody->GetComponentsInChildren<engine::HingeJoint>()) {
    EXPECT_EQ(joint->breakForce, 0);
    ++hinges;
  }
  EXPECT_EQ(fixed, 16) << "each passenger's seven and its spine tie: a posed passenger's "
                          "released joints wait for the crash, when they break too";
  EXPECT_EQ(hinges, 3) << "one hip hinge per rider on the roof";
  // The single parcel counted here belongs to the second passenger, look 15. The count proves the
  // loop above it really had a parcel to check.
  size_t boxes = 0;
  for (auto& ref : car->passengerList) {
    auto* rig = ref->GetComponent<game::RagdollPlayer>()->selectedCharacterList.Get();
    for (auto& box : rig->boxes) EXPECT_EQ(box->Parent(), nullptr) << "the parcels fall too";
    boxes += rig->boxes.size();
  }
  EXPECT_EQ(boxes, 1u);
  // The template keeps its joints for the next rider.
  auto* templHinge = car->ragdollPlayer->GetComponentInChildren<engine::HingeJoint>(true);
  EXPECT_EQ(templHinge->breakForce, std::numeric_limits<float>::infinity());

  // With two passengers pow is 2.2 and up is 9, so the player's hip goes from (30, 0, 20) to (66,
  // 9, 44). Afterwards the stored upward speed is down to 0.6 of 9, or 5.4.
  const float pow = 2 + 2 * 0.1f;  // two passengers
  const float up = 8 + 2 * 0.5f;
  auto* hip = car->ragdoll->GetComponent<engine::Rigidbody>();
  ExpectVecNear(hip->Velocity(), Vec3(30 * pow, up, 20 * pow), 1e-4f);
  EXPECT_FLOAT_EQ(car->ragdollVelocityY, up * 0.6f);
  // A passenger's hip gets the throw of its other bones times pow and a second draw from 2.5 to 5.
  // Upwards that is at least 9 x 2.2 x 2.5 = 49.5 and at most 10 x 2.2 x 5 = 110; sideways at most
  // 9 x 2.2 x 5 = 99.
  for (auto& ref : car->passengerList) {
    auto bodies = Bodies(ref.Get());
    const Vec3 v = bodies[0]->Velocity();  // the hip: also times pow x [2.5, 5]
    EXPECT_LE(std::fabs(v.x), 9 * pow * 5 + 1e-3);
    EXPECT_GE(v.y, up * pow * 2.5f - 1e-3);
    EXPECT_LE(v.y, 10 * pow * 5 + 1e-3);
    // The draws are random, but dividing the hip's upward speed by another bone's leaves just the
    // hip's extra factor, between 5.5 and 11. The forward speed must show the same factor: 20
    // times q.
    const float q = v.y / bodies[1]->Velocity().y;  // the same upward draw, times pow x q
    EXPECT_NEAR(v.z, 20 * q, 1e-2);
    for (size_t i = 1; i < bodies.size(); ++i) {
      const Vec3 b = bodies[i]->Velocity();
      EXPECT_LE(std::fabs(b.x), 9 + 1e-4) << "the sideways speed is replaced by the draw";
      EXPECT_GE(b.y, up - 1e-4);
      EXPECT_LE(b.y, 10 + 1e-4) << "bounded by ragdollMaxVelocityY";
      EXPECT_NEAR(b.z, 20, 1e-4);
      EXPECT_NEAR(b.x, bodies[1]->Velocity().x, 1e-4) << "one sideways draw per rider";
      EXPECT_GT(std::fabs(b.x), 1e-4) << "thrown sideways";
    }
  }
  EXPECT_EQ(Sounding().back(), car->npcDeadClips[0]) << "the player's own cry";
}

// A passenger inside the stack is drawn, posed, and not simulated until the crash; then its
// whole ragdoll flies on at the stack's speed.
TEST_F(RunFixture, APassengerInsideTheStackRidesPosedUntilTheCrashMakesItAWholeRagdoll) {
  auto& physics = world.GetSystem<engine::PhysicsWorld>();
  // Brings the physics world up to date first, so that the count taken next is a true starting
  // point for the sums below.
  physics.SyncTransforms();
  const size_t before = physics.BodyCount();
  car->HandleTrigger(*PassengerItem(3));
  car->HandleTrigger(*PassengerItem(4));
  vs::RunFrames(world, 30);
  ASSERT_EQ(car->passengerList.size(), 2u);
  const size_t bones = Bodies(car->exRagdollPlayer).size();
  // The first rider rode stiff, one body; the top rides loose, on the hip and its loose bones.
  auto* topRig = car->exRagdollPlayer->GetComponent<game::RagdollPlayer>()->selectedCharacterList.Get();
  const size_t loose = topRig->looseBones.size();
  ASSERT_GT(loose, 0u);
  EXPECT_EQ(physics.BodyCount(), before + loose)
      << "only the bones the top rides loose on join: the passengers' plates rest with them";
  for (auto& ref : car->passengerList) {
    auto* rig = ref->GetComponent<game::RagdollPlayer>()->selectedCharacterList.Get();
    EXPECT_TRUE(rig->IsPosed());
    // Compared without a tolerance against the same bone of the template: after 30 frames of
    // driving, a bone that was simulated even briefly would have moved a little.
    Object* hand = rig->boneHip->FindPath("Spine/UpperArmL/LowerArmL");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->LocalPosition(), car->ragdollPlayer->GetComponent<game::RagdollPlayer>()
                                         ->selectedCharacterList->boneHip
                                         ->FindPath("Spine/UpperArmL/LowerArmL")
                                         ->LocalPosition())
        << "the bones keep their pose on the roof";
  }

  world.GetTime().timeScale = 0;
  // No frame runs between this and the checks, so the throw has not changed the speeds yet. What
  // the passengers' bones show is the speed handed over from the top rider.
  for (auto* body : Bodies(car->exRagdollPlayer)) body->SetVelocity(Vec3(3, 1, 25));
  car->Crash(HitBy(OnLayer(game::layers::EndLine)), true);
  physics.SyncTransforms();
  // The top rider's hip was already in the first count, hence the minus one. With 10 bones to a
  // rider, for example, two passengers add 20 and the top rider 9.
  EXPECT_EQ(physics.BodyCount(), before + 2 * bones + bones - 1)
      << "every bone of every rider is a body again; the passengers' plates, let go of, rest";
  for (auto& ref : car->passengerList) {
    EXPECT_FALSE(ref->GetComponent<game::RagdollPlayer>()->selectedCharacterList->IsPosed());
    for (auto* body : Bodies(ref.Get())) ExpectVecNear(body->Velocity(), Vec3(3, 1, 25), 1e-4f);
  }
}

TEST_F(RunFixture, StoppedDeadBySomethingFixedTheStackStillFliesForwardAndUp) {
  car->HandleTrigger(*PassengerItem(3));
  // With the first one above, five passengers, taken one a frame.
  for (int character : {5, 7, 9, 11}) {
    world.Frame(vs::kFrame);
    car->HandleTrigger(*PassengerItem(character));
  }
  world.Frame(vs::kFrame);
  ASSERT_EQ(car->passengerList.size(), 5u);
  const float z = car->rbody->Owner().Position().z;
  Object* barrier = OnLayer(game::layers::Obstacle, "Barrier");
  // The box is centred 1 m up and is 2 m high, so it stands from 0 to 2, and at 16 m wide the car
  // cannot slip past. It has no Rigidbody, so it does not give way when hit.
  barrier->SetPosition(Vec3(0, 1, z + 50));
  barrier->AddComponent<engine::BoxCollider>()->size = Vec3(16, 2, 1);
  // With one life left, the first contact with the barrier ends the run.
  car->life = 1;
  const float speed = 30;  // the car's top speed
  vs::Finger finger(world);
  finger.Down(Vec2(400, 300));  // held: the car drives straight on
  // Two physics steps a frame, as on a slow phone: the hit comes in the first, and the stack
  // must not be dragged back with the car in the second, before the crash routine flings it.
  for (int i = 0; i < 120 && car->currentState != State::Crash; ++i) world.Frame(2 * vs::kFrame);
  ASSERT_EQ(car->currentState, State::Crash) << "the car drove into the barrier";
  for (auto* joint : car->suspensionBody->GetComponentsInChildren<engine::HingeJoint>())
    ASSERT_EQ(joint->breakForce, 0) << "the fling has happened";

  // The player's rider: its hip's forward speed times pow; the passengers' also times [2.5, 5].
  // The car may be a little over its top speed as it hits.
  const float pow = 2 + 5 * 0.1f;
  const Vec3 top = car->ragdoll->GetComponent<engine::Rigidbody>()->Velocity();
  EXPECT_GT(top.z, 0) << "the player's rider is flung forward";
  EXPECT_LE(top.z, speed * 1.5f * pow);
  EXPECT_GT(top.y, 0) << "the player's rider is flung up";
  for (auto& ref : car->passengerList) {
    const Vec3 v = Bodies(ref.Get())[0]->Velocity();
    EXPECT_GT(v.z, 0) << ref->Name() << " is flung forward, not back";
    EXPECT_LE(v.z, speed * 1.5f * pow * 5) << ref->Name();
    EXPECT_GT(v.y, 0) << ref->Name() << " is flung up";
    EXPECT_LE(v.y, 10 * pow * 5 + 1e-3) << ref->Name();
  }
}

TEST_F(RunFixture, DeadOnceTheTopRiderAlmostStopsAndRankCountsPassengersAheadOfTheCar) {
  car->HandleTrigger(*PassengerItem(1));
  car->HandleTrigger(*PassengerItem(2));
  world.Frame(vs::kFrame);
  // With time stopped no physics step changes the speeds and places set by hand below, while the
  // car still updates its state and rank each frame.
  world.GetTime().timeScale = 0;
  car->SetState(State::Crash);
  world.Frame(vs::kFrame);
  auto* hip = car->ragdoll->GetComponent<engine::Rigidbody>();
  const float z = car->Owner().Position().z;
  // What counts is where each passenger's figure flew, at its hip.
  auto hipOf = [](Object* rider) {
    return rider->GetComponent<game::RagdollPlayer>()->selectedCharacterList->boneHip.Get();
  };
  car->passengerList[1]->SetPosition(Vec3(0, 0, z + 5));  // its object: not what counts
  // One hip is ahead of the car and one is 1 m behind, so the rank is 1 + 1 = 2. Once the second
  // hip is moved 1 m ahead the rank is 3.
  hipOf(car->passengerList[0])->SetPosition(Vec3(0, 0, z + 30));
  hipOf(car->passengerList[1])->SetPosition(Vec3(0, 0, z - 1));
  hip->SetVelocity(Vec3(0, 0, 0.34f));
  world.Frame(vs::kFrame);
  EXPECT_EQ(car->currentState, State::Crash);
  EXPECT_EQ(car->rank, 2);
  hipOf(car->passengerList[1])->SetPosition(Vec3(0, 0, z + 1));
  // The rider still moves 5 sideways and 3 upwards, yet the run ends: the speed along z alone
  // decides, and 0.34 a frame earlier was just too fast to stop.
  hip->SetVelocity(Vec3(5, 3, -0.33f));
  world.Frame(vs::kFrame);
  EXPECT_EQ(car->currentState, State::Dead);
  EXPECT_EQ(car->rank, 3);
}

TEST_F(RunFixture, WithoutARiderTheCrashEndsOnItsTimer) {
  Load(false);
  ASSERT_FALSE(car->ragdoll);
  // With no rider whose speed could end the crash, this time does: after 0.95 s the car is still
  // in Crash, after 1.05 s it is Dead.
  car->crashStopTime = 1;
  car->SetState(State::Crash);
  vs::RunSeconds(world, 0.95f);
  EXPECT_EQ(car->currentState, State::Crash);
  vs::RunSeconds(world, 0.1f);
  EXPECT_EQ(car->currentState, State::Dead);
}

TEST_F(RunFixture, BouncesOffTrafficAndHardHitsPayGoldAndPoints) {
  car->SetState(State::Crash);
  world.Frame(vs::kFrame);
  world.GetTime().timeScale = 0;
  auto* hip = car->ragdoll->GetComponent<engine::Rigidbody>();
  const int gold = shop->GetGold();
  Object* traffic = OnLayer(game::layers::Ground, "Traffic");
  traffic->AddComponent<game::NPCCar>();
  // The 5 along z matters: it keeps the rider above the speed at which the crash would end, so the
  // frames run between the bounces leave the state at Crash.
  hip->SetVelocity(Vec3(0, 2, 5));
  car->Bounce(HitBy(traffic));  // rising: nothing
  EXPECT_EQ(shop->GetGold(), gold);
  hip->SetVelocity(Vec3(0, -2, 5));
  vs::RunFrames(world, 5);  // the bounces a moment apart, each heard on its own
  const int buzzes = engine::VibrateCount(world);
  car->Bounce(HitBy(traffic));
  EXPECT_EQ(engine::VibrateCount(world), buzzes + 1);
  // A bounce on the way down pays 3 gold and 3 points. The hard hit after it adds 1 gold and 2
  // points, which gives 4 and 5 in all.
  EXPECT_EQ(shop->GetGold(), gold + 3);
  EXPECT_EQ(game::StageManager::score, 3);
  EXPECT_EQ(Sounding().back(), car->npcDeadClips[0]);
  vs::RunFrames(world, 5);
  car->OnRagdollColl(HitBy(traffic));
  EXPECT_EQ(shop->GetGold(), gold + 4);
  EXPECT_EQ(game::StageManager::score, 5);
  EXPECT_EQ(Sounding().back(), car->coinSound);
  // Outside the crash the same contact still makes a sound, but it is the thud and not the coin.
  car->SetState(State::Dead);
  vs::RunFrames(world, 5);
  car->OnRagdollColl(HitBy(traffic));
  EXPECT_EQ(shop->GetGold(), gold + 4) << "nothing pays once the run is over";
  EXPECT_EQ(Sounding().back(), car->ragdolCrashSound);
}

TEST_F(RunFixture, APaidContinueDrivesAgainWithThePlayersRiderBackOnTheRoof) {
  vs::Finger finger(world);
  // The finger stays down to the end of the test, so the car drives off again by itself after the
  // continue.
  finger.Down(Vec2(270, 300));
  vs::RunSeconds(world, 1);
  car->OnColl(HitBy(OnLayer(game::layers::EndLine)));
  vs::RunSeconds(world, 1.5f);
  // Kept because the continue puts a new rider in `exRagdollPlayer`, and the old one must be shown
  // to be switched off and cut off from the car.
  Object* flung = car->exRagdollPlayer;
  EXPECT_GT(std::fabs(car->ragdoll->Position().z - car->Owner().Position().z), 3);

  car->SaveMe();
  EXPECT_EQ(car->currentState, State::Run);
  EXPECT_EQ(car->life, 0) << "lives are not given back";
  EXPECT_EQ(car->rbody->Velocity(), Vec3(0));
  EXPECT_EQ(car->colLF->GetComponent<engine::SphereCollider>()->material, car->tirePhysicsMat);
  EXPECT_FALSE(flung->ActiveSelf());
  // The flung rider is inactive by now, so the search needs `true` to find its relays. One still
  // tied to the car would go on reporting the old rider's contacts as hits.
  for (auto* relay : flung->GetComponentsInChildren<game::RagdollCollider>(true))
    EXPECT_EQ(relay->vehicle.Get(), nullptr) << "the flung rider no longer counts";
  EXPECT_NE(car->exRagdollPlayer.Get(), flung);
  ExpectVecNear(car->exRagdollPlayer->Position(), car->ragdollPlayer->Position(), 1e-4f);

  vs::RunSeconds(world, 3);
  EXPECT_EQ(car->currentState, State::Run);
  EXPECT_LT(std::fabs(car->ragdoll->Position().z - car->Owner().Position().z), 1.5f)
      << "the rider z follows the car again";
  EXPECT_EQ(car->skidVolume, 0) << "the skid stays silent after a crash";
}

// ---------------------------------------------------------------- pickups

TEST_F(RunFixture, TwoPassengersStackUnderThePlayersRider) {
  // With time stopped, the car's speed and the riders' places change through the pickups alone.
  world.GetTime().timeScale = 0;
  car->rbody->SetVelocity(Vec3(1, 0, 10));
  Object* firstTop = car->exRagdollPlayer;
  const Vec3 p0 = firstTop->Position();
  const float level = car->level;
  car->HandleTrigger(*PassengerItem(3));
  ASSERT_EQ(car->passengerList.size(), 1u);
  Object* a1 = car->passengerList[0];
  Object* top1 = car->exRagdollPlayer;
  EXPECT_FALSE(firstTop->ActiveSelf());
  // The passenger takes the exact place of the rider on top, and a new top rider is made 1.2 m
  // above it. The second pickup repeats this one step higher.
  ExpectVecNear(a1->Position(), p0, 1e-4f);
  ExpectVecNear(top1->Position(), p0 + Vec3(0, 1.2f, 0), 1e-4f);
  // Moves the top off its ideal place, so the next pickup must start from where the top really is.
  // A height worked out from the number of passengers would miss by this sway.
  top1->SetPosition(top1->Position() + Vec3(0.1f, 0, 0.2f));  // the stack sways
  const Vec3 p1 = top1->Position();
  car->HandleTrigger(*PassengerItem(4));
  ASSERT_EQ(car->passengerList.size(), 2u);
  Object* a2 = car->passengerList[1];
  Object* top2 = car->exRagdollPlayer;
  EXPECT_FALSE(top1->ActiveSelf());
  ExpectVecNear(a2->Position(), p1, 1e-4f);
  ExpectVecNear(top2->Position(), p1 + Vec3(0, 1.2f, 0), 1e-4f);

  // The looks: the passengers' characters, the player's own on top.
  auto shown = [](Object* rider) {
    return rider->GetComponent<game::RagdollPlayer>()
        ->selectedCharacterList->selectedCharacter->Name();
  };
  EXPECT_EQ(shown(a1), "Look03");
  EXPECT_EQ(shown(a2), "Look04");
  EXPECT_EQ(shown(top2), "Look17");
  EXPECT_EQ(car->ragdoll.Get(),
            top2->GetComponent<game::RagdollPlayer>()->selectedCharacterList->boneHip.Get());

  // The joints: each passenger's spine is tied to its plate; the first keeps its fixed joints,
  // later ones and the tops let theirs go.
  auto hipJoint = [](Object* rider) {
    auto* rig = rider->GetComponent<game::RagdollPlayer>()->selectedCharacterList.Get();
    return rig->boneHip->GetComponent<engine::FixedJoint>();
  };
  // Spine joints to the plate that hold: the rig's own (released by RemoveFixedJoint) and the
  // one the pickup adds.
  auto spineTies = [](Object* rider) {
    auto* rig = rider->GetComponent<game::RagdollPlayer>()->selectedCharacterList.Get();
    int ties = 0;
    // A joint with break force 0 still exists but holds nothing, so it is not counted. The first
    // passenger has its own joint and the added one, 2; the second has the added one, 1; the top
    // rider has neither.
    for (auto* j : rig->boneSpine03->GetComponents<engine::FixedJoint>())
      if (j->connectedBody.Get() == rig->attachPlate->GetComponent<engine::Rigidbody>() &&
          j->breakForce > 0)
        ++ties;
    return ties;
  };
  EXPECT_EQ(spineTies(a1), 2);
  EXPECT_EQ(spineTies(a2), 1);
  EXPECT_EQ(spineTies(top2), 0);
  EXPECT_EQ(hipJoint(a1)->breakForce, std::numeric_limits<float>::infinity());
  EXPECT_EQ(hipJoint(a2)->breakForce, 0);
  EXPECT_EQ(hipJoint(top2)->breakForce, 0);

  // Two pickups in numbers: upward speed 8 + 2 x 0.5 = 9, pow 2 + 2 x 0.1 = 2.2, score 2 x 10 =
  // 20. Each also speeds the car up by 1.2, so 10 becomes 12 and then 14.4.
  EXPECT_EQ(car->upRagdollCount, 2);
  EXPECT_FLOAT_EQ(car->ragdollVelocityY, 9);
  EXPECT_FLOAT_EQ(car->ragdollPow, 2.2f);
  EXPECT_EQ(game::StageManager::score, 20);
  EXPECT_FLOAT_EQ(car->level, level + 2 * 0.0075f);
  ExpectVecNear(car->rbody->Velocity(), Vec3(1.44f, 0, 14.4f), 1e-4f);
}

TEST_F(RunFixture, ItemsAreTakenOnceAndPassengersOnlyDuringTheRun) {
  const int gold = shop->GetGold();
  Object* wall = world.CreateObject("Wall");
  car->HandleTrigger(*wall->AddComponent<engine::BoxCollider>());  // not an item: nothing
  EXPECT_NE(world.Find("Wall"), nullptr);
  engine::Collider* coin = Item(game::ItemObject::ItemType::Gold);
  car->HandleTrigger(*coin);
  // The coin leaves the world with the next frame, so until then the car can meet it again. The
  // touched mark is what stops a second payment.
  car->HandleTrigger(*coin);  // the same frame: found again, but touched
  EXPECT_EQ(shop->GetGold(), gold + 1);
  EXPECT_EQ(Sounding().back(), car->coinSound);
  world.Frame(vs::kFrame);
  EXPECT_EQ(world.Find("Item"), nullptr) << "taken off the road";

  // A rider bone takes it as the car body does.
  engine::Collider* coin2 = Item(game::ItemObject::ItemType::Gold);
  // Goes in through the bone's own trigger callback, which has to reach the same pickup code as
  // the car body.
  car->ragdoll->GetComponent<game::RagdollCollider>()->OnTriggerEnter(*coin2);
  EXPECT_EQ(shop->GetGold(), gold + 2);
  world.Frame(vs::kFrame);

  car->rbody->SetVelocity(Vec3(0, 0, 10));
  world.GetTime().timeScale = 0;
  car->HandleTrigger(*Item(game::ItemObject::ItemType::SpeedUp));
  EXPECT_NEAR(car->rbody->Velocity().z, 12, 1e-4);
  world.GetTime().timeScale = 1;
  world.Frame(vs::kFrame);

  // Outside Run the passenger is marked as touched but not taken. That mark stays, which is why
  // the second try in Run takes nobody either.
  car->SetState(State::Ready);
  engine::Collider* waiting = PassengerItem(2);
  car->HandleTrigger(*waiting);
  EXPECT_TRUE(car->passengerList.empty());
  EXPECT_TRUE(waiting->Owner().GetComponent<game::ItemObject>()->isTouched);
  car->SetState(State::Run);
  world.Frame(vs::kFrame);
  car->HandleTrigger(*waiting);
  EXPECT_TRUE(car->passengerList.empty()) << "a passenger touched outside the run stays behind";
  world.Frame(vs::kFrame);
  EXPECT_NE(world.Find("PassengerItem"), nullptr);
}

TEST_F(RunFixture, TheBoostJumpsTheSpeedOnceAndLightsTheExhaustAtTheFrontWheels) {
  world.GetTime().timeScale = 0;
  car->rbody->SetVelocity(Vec3(2, -1, 10));
  // The factor applies to x and z, giving 2.4 and 12; the falling speed of -1 stays as it is, so a
  // boost never pushes the car up or down.
  car->SpeedUp(1.2f);
  ExpectVecNear(car->rbody->Velocity(), Vec3(2.4f, -1, 12), 1e-4f);
  for (Object* wheel : {car->wheelLeftFront.Get(), car->wheelRightFront.Get()}) {
    ASSERT_EQ(wheel->ChildCount(), 1u);
    Object* fire = wheel->Children()[0].get();
    EXPECT_TRUE(fire->ActiveSelf());
    EXPECT_EQ(fire->LocalPosition(), Vec3(0));
  }
  EXPECT_EQ(Sounding().back(), car->speedUpSound);
  const Vec3 above = car->Owner().Position() + Vec3(0, 2.5f, 0);
  Object* burst = world.Find("SpeedUp");
  ASSERT_NE(burst, nullptr);
  EXPECT_TRUE(burst->ActiveSelf());
  ExpectVecNear(burst->Position(), above, 1e-4f);
  car->NearPass();
  ExpectVecNear(world.Find("PassCoin")->Position(), above, 1e-4f);
  car->GainGold();
  // The newest child is last in the list, so this is the effect GainGold has just made.
  Object* coin = car->Owner().Children().back().get();
  EXPECT_EQ(coin->Name(), "ScoreUp") << "the coin effect rides with the car";
  ExpectVecNear(coin->Position(), car->ragdoll->Position(), 1e-4f);
  world.GetTime().timeScale = 1;
  vs::RunSeconds(world, 1.1f);
  EXPECT_EQ(car->wheelLeftFront->ChildCount(), 0u) << "the fire goes out after a second";
  // Together with the 1.1 s above, 3.1 s have gone by, just past the three seconds the effects
  // last.
  vs::RunSeconds(world, 2);
  EXPECT_EQ(world.Find("SpeedUp"), nullptr) << "the effects fade after three seconds";
  EXPECT_EQ(world.Find("PassCoin"), nullptr);
}

// ---------------------------------------------------------------- near passes

TEST_F(RunFixture, ANearPassPaysOnceForTrafficThatGoesFrontThenBack) {
  auto traffic = [&](bool isTraffic) {
    Object* o = world.CreateObject("Passing");
    if (isTraffic) o->AddComponent<game::NPCCar>();
    return o->AddComponent<engine::BoxCollider>();
  };
  const int gold = shop->GetGold();
  // Plays the four volume events by hand; `true` stands for the front volume. With `frontFirst`
  // the back is entered before the front is left, so the two overlap. Otherwise there is a gap
  // between them, and that pass must not pay.
  auto pass = [&](engine::Collider* c, bool frontFirst) {
    if (frontFirst) {
      car->OnCarPassEnter(*c, true);
      car->OnCarPassEnter(*c, false);
      car->OnCarPassExit(*c, true);
    } else {
      car->OnCarPassEnter(*c, true);
      car->OnCarPassExit(*c, true);
      car->OnCarPassEnter(*c, false);
    }
    car->OnCarPassExit(*c, false);
  };
  engine::Collider* a = traffic(true);
  pass(a, true);
  EXPECT_EQ(shop->GetGold(), gold + 1);
  EXPECT_TRUE(a->Owner().GetComponent<game::NPCCar>()->isCarPassDone);
  pass(a, true);
  EXPECT_EQ(shop->GetGold(), gold + 1) << "once per traffic car";
  pass(traffic(true), false);
  EXPECT_EQ(shop->GetGold(), gold + 1) << "entered the back after leaving the front";
  pass(traffic(false), true);
  EXPECT_EQ(shop->GetGold(), gold + 1) << "only traffic pays";
  car->SetState(State::Crash);
  pass(traffic(true), true);
  EXPECT_EQ(shop->GetGold(), gold + 1) << "nothing after the crash";
  // The exits take the car off both lists even when nothing is paid, after the crash as well, so
  // no list keeps pointing at a traffic car that has gone.
  EXPECT_TRUE(car->forwardPassNPCCar.empty());
  EXPECT_TRUE(car->backPassNPCCar.empty());
}

}  // namespace

namespace {

// The game's car template overtaking a slow traffic car in the next lane: its pass volumes
// report it front then back, and the pass pays one coin.
TEST(NearPass, OvertakingTrafficInTheNextLanePaysOneCoinThroughThePassVolumes) {
  engine::World world;
  vs::Finger finger(world);
  vs::RoadSpec road;
  // The traffic starts at z 60 and goes 8 m/s, so in the 12 seconds allowed below it gets to about
  // 156 and the car to about 186 at most, well within this road.
  road.length = 600;
  road.centerZ = 250;
  vs::Json objects = vs::RoadObjects(road);
  objects.push_back({{"include", vs::CarTemplatePath()}, {"position", {0, 0, 0}}});
  objects.push_back({{"name", "Shop"}, {"components", vs::Json::array({{{"type", "Shop"}}})}});
  // Equal minimum and maximum speeds leave nothing to chance. The box is 1.8 m wide around x 3.4,
  // so it covers 2.5 to 4.3 and leaves the car's own lane at x 0 free.
  objects.push_back(
      {{"name", "Traffic"},
       {"layer", "NPCCar"},
       {"position", {3.4, 0.8, 60}},
       {"components",
        vs::Json::array({{{"type", "Rigidbody"}, {"mass", 800}},
                         {{"type", "BoxCollider"}, {"size", {1.8, 1.4, 4}}},
                         {{"type", "NPCCar"}, {"minVelocityZ", 8}, {"maxVelocityZ", 8}}})}});
  vs::LoadScene(world, vs::Scene(objects), "pass.json");
  auto* car = world.FindFirst<vehicleController>();
  auto* shop = world.FindFirst<game::Shop>();
  auto* traffic = world.Find("Traffic")->GetComponent<game::NPCCar>();
  const int gold = shop->GetGold();
  vs::RunSeconds(world, 0.3f);
  car->SetState(State::Run);
  finger.Down(Vec2(270, 300));
  // Stops at 30 m ahead or at 12 seconds. The check that follows asks for just 20 m, and it is
  // what fails if time ran out before the car got past.
  while (world.GetTime().time < 12 &&
         car->Owner().Position().z < traffic->Owner().Position().z + 30)
    world.Frame(vs::kFrame);
  ASSERT_GT(car->Owner().Position().z, traffic->Owner().Position().z + 20) << "overtaken";
  EXPECT_EQ(car->life, 3) << "passed, not hit";
  EXPECT_TRUE(traffic->isCarPassDone);
  EXPECT_EQ(shop->GetGold(), gold + 1);
  // Far ahead of the traffic, the car must have had the exit from its back volume too, so the list
  // is empty again.
  EXPECT_TRUE(car->backPassNPCCar.empty());
}

}  // namespace
