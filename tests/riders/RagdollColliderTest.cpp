// A rider bone's contacts reach the car only when they should: hard bones touching the ground
// or traffic while the car runs are hits; contacts between bones, with other layers, of soft
// bones, outside a run or before the rider is connected are not.
#include <gtest/gtest.h>

#include <cmath>

#include "course/CourseNPC.h"
#include "course/NPCCar.h"
#include "engine/core/TraceEvents.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/Layers.h"
#include "riders/RagdollCollider.h"
#include "stage/StageManager.h"
#include "tests/support/RiderScenario.h"
#include "vehicle/vehicleController.h"

namespace {

using engine::Object;
using CarState = game::vehicleController::State;

// One row of the table: what the bone lands on, how its relay is set up, what the car is doing,
// and the life left afterwards from a start of 3.
struct Case {
  const char* name;
  // A layer's name; it is looked up in the world only after NameGameLayers has run there.
  std::string_view surfaceLayer;
  bool isTouchDead;
  bool connected;
  CarState carState;
  // 2 means the landing cost one life, 3 that it cost nothing.
  float lifeAfter;
};

class BoneContact : public testing::TestWithParam<Case> {};

TEST_P(BoneContact, CostsALifeOnlyForAHardBoneOnGroundOrTrafficInARun) {
  const Case& c = GetParam();
  engine::World world;
  riderscenario::NameGameLayers(world);
  auto* car = riderscenario::BuildBareCar(world);
  car->currentState = c.carState;
  car->life = 3;

  Object* surface = world.CreateObject("Surface");
  surface->SetLayer(world.LayerIndex(c.surfaceLayer));
  surface->AddComponent<engine::BoxCollider>()->size = {10, 0.2f, 10};

  Object* bone = world.CreateObject("Hip");
  // The bone stays inactive until its layer, place and relay fields are set, so no step sees it
  // half built.
  bone->SetActive(false);
  bone->SetLayer(game::layers::Index(world, game::layers::RagDoll));
  bone->SetPosition({0, 1, 0});
  bone->AddComponent<engine::Rigidbody>()->mass = 2;
  bone->AddComponent<engine::SphereCollider>()->radius = 0.2f;
  auto* relay = bone->AddComponent<game::RagdollCollider>();
  relay->isTouchDead = c.isTouchDead;
  relay->boneHip = bone;
  // Without this the relay has no car to report to; the car still stands in the world and must
  // keep its 3 lives.
  if (c.connected) relay->vehicle = car;
  bone->SetActive(true);

  riderscenario::Step(world, 60);
  // Guards the rows that expect 3: a bone that never landed would leave the life alone too, and
  // they would pass for nothing.
  EXPECT_LT(bone->Position().y, 0.4f) << "the bone came to rest on the surface";
  // The bone goes on lying there for the rest of the 60 steps, yet the hit may cost one life only.
  EXPECT_EQ(car->life, c.lifeAfter);
}

// The first row is the full hit. Each later row changes a single condition of it, so a wrong
// result points at that condition.
const Case kCases[] = {
    {"GroundInRun", game::layers::Ground, true, true, CarState::Run, 2},
    {"TrafficInRun", game::layers::NPCCar, true, true, CarState::Run, 2},
    {"ObstacleInRun", game::layers::Obstacle, true, true, CarState::Run, 3},
    {"AnotherBone", game::layers::RagDoll, true, true, CarState::Run, 3},
    {"SoftBone", game::layers::Ground, false, true, CarState::Run, 3},
    {"NotConnectedYet", game::layers::Ground, true, false, CarState::Run, 3},
    {"CarStillReady", game::layers::Ground, true, true, CarState::Ready, 3},
};
// The row's name becomes part of the test's name, so googletest needs it unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Relay, BoneContact, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Calls the relay directly with a handmade collision instead of stepping the physics. The same
// impulse is sent twice and only the other object's layer changes in between, so the layer alone
// explains the different scores.
TEST(BoneContact, BonesKnockingTogetherInACrashPayNothing) {
  engine::World world;
  riderscenario::NameGameLayers(world);
  auto* car = riderscenario::BuildBareCar(world);
  car->currentState = CarState::Crash;
  Object* hip = world.CreateObject("Hip");
  auto* relay = hip->AddComponent<game::RagdollCollider>();
  relay->isTouchDead = true;
  relay->boneHip = hip;
  relay->vehicle = car;
  // Makes this hip the flung rider the car follows; the falls below show that another rider's bone
  // earns nothing.
  car->ragdoll = hip;
  Object* other = world.CreateObject("OtherBone");
  engine::Collision hard;
  hard.gameObject = other;
  hard.impulse = {0, 20, 0};
  // The score is static and outlives each world, so points from an earlier test would otherwise
  // count here.
  game::StageManager::score = 0;
  other->SetLayer(game::layers::Index(world, game::layers::RagDoll));
  relay->OnCollisionEnter(hard);
  EXPECT_EQ(game::StageManager::score, 0);
  other->SetLayer(game::layers::Index(world, game::layers::Ground));
  relay->OnCollisionEnter(hard);
  EXPECT_EQ(game::StageManager::score, 2) << "a hard hit of the flung rider on the road";
}

// With one life left, a single landing must both take the life to 0 and turn the run into a crash.
// Further steps on the ground must not push the life below 0.
TEST(BoneContact, TheLastLifeLostOnTheGroundEndsTheDrive) {
  engine::World world;
  riderscenario::NameGameLayers(world);
  auto* car = riderscenario::BuildBareCar(world);
  car->currentState = CarState::Run;
  car->life = 1;
  Object* ground = world.CreateObject("Ground");
  ground->SetLayer(game::layers::Index(world, game::layers::Ground));
  ground->AddComponent<engine::BoxCollider>()->size = {10, 0.2f, 10};
  Object* head = world.CreateObject("Head");
  head->SetActive(false);
  head->SetLayer(game::layers::Index(world, game::layers::RagDoll));
  head->SetPosition({0, 1, 0});
  head->AddComponent<engine::Rigidbody>();
  head->AddComponent<engine::SphereCollider>()->radius = 0.15f;
  auto* relay = head->AddComponent<game::RagdollCollider>();
  relay->isTouchDead = true;
  relay->vehicle = car;
  head->SetActive(true);

  riderscenario::Step(world, 60);
  EXPECT_EQ(car->currentState, CarState::Crash);
  EXPECT_EQ(car->life, 0);
}

// A figure riding as one body hears every bone's contacts at its hip: the bone whose collider
// touched decides, so a leg on the road is no hit and the head on it is.
TEST(BoneContact, OnOneBodyTheBoneThatTouchedDecidesWhetherItIsAHit) {
  // The hip is hard in both rounds and only the leg's flag changes. If the hip's own flag decided,
  // the round with the soft leg would lose a life as well.
  for (const bool childIsHard : {false, true}) {
    engine::World world;
    riderscenario::NameGameLayers(world);
    auto* car = riderscenario::BuildBareCar(world);
    car->currentState = CarState::Run;
    car->life = 3;
    Object* ground = world.CreateObject("Ground");
    ground->SetLayer(game::layers::Index(world, game::layers::Ground));
    ground->AddComponent<engine::BoxCollider>()->size = {10, 0.2f, 10};

    const int ragdoll = game::layers::Index(world, game::layers::RagDoll);
    Object* hip = world.CreateObject("Hip");
    hip->SetActive(false);
    hip->SetLayer(ragdoll);
    hip->SetPosition({0, 2, 0});
    // The figure's only body; the leg below brings just a collider, which moves with this one.
    hip->AddComponent<engine::Rigidbody>()->mass = 2;
    hip->AddComponent<engine::SphereCollider>()->radius = 0.2f;
    auto* hipRelay = hip->AddComponent<game::RagdollCollider>();
    hipRelay->isTouchDead = true;
    hipRelay->boneHip = hip;
    hipRelay->vehicle = car;
    // A bone without a body of its own hangs below the hip and lands first.
    Object* leg = world.CreateObject("Leg", hip);
    leg->SetLayer(ragdoll);
    // Puts the leg at height 1 under a hip at 2. When the leg rests near 0.3 the hip is still near
    // 1.3, well clear of the road, which the two height checks below confirm.
    leg->SetLocalPosition({0, -1, 0});
    leg->AddComponent<engine::SphereCollider>()->radius = 0.2f;
    auto* legRelay = leg->AddComponent<game::RagdollCollider>();
    legRelay->isTouchDead = childIsHard;
    legRelay->boneHip = hip;
    legRelay->vehicle = car;
    hip->SetActive(true);

    riderscenario::Step(world, 60);
    EXPECT_LT(leg->Position().y, 0.4f) << "the bone came to rest on the road";
    EXPECT_GT(hip->Position().y, 1.0f) << "the hip itself never touched it";
    EXPECT_EQ(car->life, childIsHard ? 2 : 3) << "hard bone: " << childIsHard;
  }
}

// The flung top rider's hip falls onto something for real: Bullet's contact reaches its
// RagdollCollider, which bounces it off traffic, walkers and obstacles and pays for a hard hit.
struct FallCase {
  const char* name;
  // The word picks the layer and component in Surface and is also the kind expected in the traced
  // events.
  const char* surface;  // "traffic", "pedestrian", "obstacle", "ground"
  float height;         // of the drop: 3 lands harder than the hard-hit impulse, 0.3 does not;
                        // below 0: thrown up from that far under the surface, into it
  bool isTouchDead;
  // Whether the car's ragdoll is this hip; if not, it is set to some other object.
  bool topRider;
  CarState carState;
  bool bounces;
  bool hardHit;
};

class RiderFall : public testing::TestWithParam<FallCase> {};

// Builds the slab inactive and wakes it once layer, collider and component are in place. A kind it
// does not know gets the ground layer.
Object* Surface(engine::World& world, const std::string& kind) {
  Object* surface = world.CreateObject("Surface");
  surface->SetPosition({0, 0, 0});
  surface->SetActive(false);
  std::string_view layer = game::layers::Ground;
  if (kind == "traffic") layer = game::layers::NPCCar;
  if (kind == "obstacle") layer = game::layers::Obstacle;
  if (kind == "pedestrian") layer = game::layers::NPCCharacter;
  if (kind == "ground") layer = game::layers::Ground;
  surface->SetLayer(riderscenario::EnsureLayer(world, std::string(layer)));
  surface->AddComponent<engine::BoxCollider>()->size = {10, 0.2f, 10};
  // Only what the component says counts; its own driving and walking stay off.
  if (kind == "traffic") surface->AddComponent<game::NPCCar>()->SetEnabled(false);
  if (kind == "pedestrian") surface->AddComponent<game::CourseNPC>()->SetEnabled(false);
  surface->SetActive(true);
  return surface;
}

// Steps one at a time up to the first contact, then checks the traced events, the score and the
// speed against the row. Stopping there keeps later contacts out of the counts.
TEST_P(RiderFall, TheFirstContactBouncesAndPaysAsItsSurfaceAndImpulseSay) {
  const FallCase& c = GetParam();
  engine::World world;
  riderscenario::NameGameLayers(world);
  auto* car = riderscenario::BuildBareCar(world);
  car->currentState = c.carState;
  // The upward speed a bounce gives the rider, which each bounce then damps.
  car->ragdollVelocityY = 8;
  Surface(world, c.surface);

  Object* hip = world.CreateObject("Hip");
  hip->SetActive(false);
  hip->SetLayer(game::layers::Index(world, game::layers::RagDoll));
  const bool up = c.height < 0;
  // The height is the gap between sphere and slab, not the centre's position. A drop of 3 starts
  // at 3.3, since the slab's top is at 0.1 and the radius is 0.2; -1 starts at -1.3, leaving a gap
  // of 1 to the underside at -0.1.
  hip->SetPosition({0, up ? c.height - 0.3f : 0.3f + c.height, 0});
  auto* body = hip->AddComponent<engine::Rigidbody>();
  body->mass = 2;
  hip->AddComponent<engine::SphereCollider>()->radius = 0.2f;
  auto* relay = hip->AddComponent<game::RagdollCollider>();
  relay->isTouchDead = c.isTouchDead;
  relay->boneHip = hip;
  relay->vehicle = car;
  car->ragdoll = c.topRider ? hip : world.CreateObject("AnotherRider");
  hip->SetActive(true);
  if (up) body->SetVelocity({0, 9, 0});

  game::StageManager::score = 0;
  auto& events = world.GetSystem<engine::TraceEvents>();
  // Throws away whatever was traced during the set-up, so the events read after the fall belong to
  // it alone.
  events.Take();
  // Until the first contact has been delivered (the fall takes under a second).
  float upAfter = body->Velocity().y;
  bool touched = false;
  // The cap ends the loop for a rider that meets nothing, and the assertion after it then fails
  // the test.
  for (int i = 0; i < 64 && !touched; ++i) {
    const float before = upAfter;
    riderscenario::Step(world, 1);
    upAfter = body->Velocity().y;
    touched = std::abs(upAfter - before) > 1;  // more than gravity: the surface was met
  }
  ASSERT_TRUE(touched);
  int bounces = 0, hardHits = 0;
  for (const auto& e : events.Take()) {
    if (e["type"] == "bounce") {
      ++bounces;
      EXPECT_EQ(e["kind"], c.surface);
      EXPECT_EQ(e["coins"], 3);
      EXPECT_EQ(e["path"], "Surface");
    }
    if (e["type"] == "riderHit") {
      ++hardHits;
      EXPECT_EQ(e["kind"], c.surface);
      EXPECT_EQ(e["coins"], 1);
    }
  }
  EXPECT_EQ(bounces, c.bounces ? 1 : 0);
  EXPECT_EQ(hardHits, c.hardHit ? 1 : 0);
  // A bounce adds 3 and a hard hit 2, so a hard landing on traffic makes 5 and a soft one 3.
  EXPECT_EQ(game::StageManager::score, 3 * bounces + 2 * hardHits);
  if (c.bounces) {
    EXPECT_NEAR(upAfter, 8, 0.5f) << "thrown up again at ragdollVelocityY";
    // Damped exactly once: a second bounce would have multiplied the damping in twice.
    EXPECT_NEAR(car->ragdollVelocityY, 8 * car->ragdollBounceDamping, 1e-4f);
  } else {
    // Without a bounce the stored speed must stay as it was set.
    EXPECT_FLOAT_EQ(car->ragdollVelocityY, 8);
  }
}

// The first row bounces and pays. The others take away impact, traffic, the downward direction,
// the hard bone, the top rider or the crash, showing that bounce and hard hit depend on different
// conditions: the road pays without bouncing, a soft bone bounces without the hard-hit pay.
const FallCase kFalls[] = {
    {"HardOntoTraffic", "traffic", 3, true, true, CarState::Crash, true, true},
    {"SoftlyOntoTraffic", "traffic", 0.3f, true, true, CarState::Crash, true, false},
    {"HardOntoAWalker", "pedestrian", 3, true, true, CarState::Crash, true, true},
    {"HardOntoAnObstacle", "obstacle", 3, true, true, CarState::Crash, true, true},
    {"HardOntoTheRoad", "ground", 3, true, true, CarState::Crash, false, true},
    {"RisingIntoTraffic", "traffic", -1, true, true, CarState::Crash, false, true},
    {"ASoftBoneBouncesButPaysNoHardHit", "traffic", 3, false, true, CarState::Crash, true, false},
    {"NotTheTopRider", "traffic", 3, true, false, CarState::Crash, false, false},
    {"TheRunIsOver", "traffic", 3, true, true, CarState::Dead, false, false},
};
INSTANTIATE_TEST_SUITE_P(Contact, RiderFall, testing::ValuesIn(kFalls),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
