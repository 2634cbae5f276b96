// A rider bone's contacts reach the car only when they should: hard bones touching the ground
// or traffic while the car runs are hits; contacts between bones, with other layers, of soft
// bones, outside a run or before the rider is connected are not.
#include <gtest/gtest.h>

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

// Checks which contacts of a rider's bone cost the car a life or earn score. The parameterised
// test drops a bone onto a surface and compares the car's life afterwards, with its rows varying
// the layer, the hardness of the bone, the connection and the car's state. Two more tests cover a
// crash, where hits count as score, and the loss of the last life. Objects are set up while
// inactive where the simulation is to make the contact; the crash test instead passes a hand-made
// collision straight to the relay.
struct Case {
  const char* name;
  std::string_view surfaceLayer;
  bool isTouchDead;
  bool connected;
  CarState carState;
  float lifeAfter;
};

class BoneContact : public testing::TestWithParam<Case> {};

TEST_P(BoneContact, CostsALifeOnlyForAHardBoneOnGroundOrTrafficInARun) {
  const Case& c = GetParam();
  engine::World world;
  riderscenario::NameGameLayers(world);
  auto* car = riderscenario::BuildBareCar(world);
  car->currentState = c.carState;
  // Starting from 3, a counted contact leaves 2: one landing costs one life, even though the bone
  // then stays on the surface.
  car->life = 3;

  Object* surface = world.CreateObject("Surface");
  surface->SetLayer(world.LayerIndex(c.surfaceLayer));
  surface->AddComponent<engine::BoxCollider>()->size = {10, 0.2f, 10};

  Object* bone = world.CreateObject("Hip");
  bone->SetActive(false);
  bone->SetLayer(game::layers::Index(world, game::layers::RagDoll));
  bone->SetPosition({0, 1, 0});
  bone->AddComponent<engine::Rigidbody>()->mass = 2;
  bone->AddComponent<engine::SphereCollider>()->radius = 0.2f;
  auto* relay = bone->AddComponent<game::RagdollCollider>();
  relay->isTouchDead = c.isTouchDead;
  relay->boneHip = bone;
  if (c.connected) relay->vehicle = car;
  bone->SetActive(true);

  riderscenario::Step(world, 60);
  // The surface's top is at 0.1 and the sphere's radius is 0.2, so the bone rests at about 0.3.
  // Without this check, the rows that expect no loss would also pass if the bone never landed.
  EXPECT_LT(bone->Position().y, 0.4f) << "the bone came to rest on the surface";
  EXPECT_EQ(car->life, c.lifeAfter);
}

// Each row after the first changes one condition of it, so a failing row points to the rule that
// broke.
const Case kCases[] = {
    {"GroundInRun", game::layers::Ground, true, true, CarState::Run, 2},
    {"TrafficInRun", game::layers::NPCCar, true, true, CarState::Run, 2},
    {"ObstacleInRun", game::layers::Obstacle, true, true, CarState::Run, 3},
    {"AnotherBone", game::layers::RagDoll, true, true, CarState::Run, 3},
    {"SoftBone", game::layers::Ground, false, true, CarState::Run, 3},
    {"NotConnectedYet", game::layers::Ground, true, false, CarState::Run, 3},
    {"CarStillReady", game::layers::Ground, true, true, CarState::Ready, 3},
};
// Test names may hold only letters, digits and underscores and must be unique, so the rows' names
// are written as single words.
INSTANTIATE_TEST_SUITE_P(Relay, BoneContact, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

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
  car->ragdoll = hip;
  Object* other = world.CreateObject("OtherBone");
  engine::Collision hard;
  hard.gameObject = other;
  hard.impulse = {0, 20, 0};
  // The score is static and outlives a single world, so it is reset here in case another test has
  // changed it.
  game::StageManager::score = 0;
  // The same impulse is sent twice and only the layer differs, so the layer alone decides whether
  // the hit scores.
  other->SetLayer(game::layers::Index(world, game::layers::RagDoll));
  relay->OnCollisionEnter(hard);
  EXPECT_EQ(game::StageManager::score, 0);
  other->SetLayer(game::layers::Index(world, game::layers::Ground));
  relay->OnCollisionEnter(hard);
  EXPECT_EQ(game::StageManager::score, 2) << "a hard hit of the flung rider on the road";
}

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
  // boneHip is left unset here; the contact with the ground has to count without it.
  relay->vehicle = car;
  head->SetActive(true);

  riderscenario::Step(world, 60);
  EXPECT_EQ(car->currentState, CarState::Crash);
  // The head goes on resting on the ground after the crash, yet life must stop at exactly 0 and
  // not fall below it.
  EXPECT_EQ(car->life, 0);
}

}  // namespace
