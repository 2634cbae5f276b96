// Contact and trigger reports: what they carry, who hears them, when they are not sent, and
// callbacks that change the scene while reports are being delivered.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "PhysicsProbe.h"
#include "engine/core/ComponentType.h"
#include "tests/support/PhysicsScenes.h"

using namespace physicsscenes;
using engine::Collider;
using engine::Collision;
using engine::Rigidbody;
using engine::Vec3;
using physicstest::PhysicsProbe;

namespace {

PhysicsProbe* Probe(Object* o) {
  return o->AddComponent<PhysicsProbe>();
}

// Destroys its object in the first fixed step in which it is below `height`.
struct DestroyBelow : engine::Component {
  float height = 0;
  void FixedUpdate() override {
    if (Owner().Position().y < height) GetWorld().Destroy(&Owner());
  }
};
DASHPILE_COMPONENT(DestroyBelow)

struct Landing : ::testing::Test {
  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
  Sim sim;
  Object* block = StaticBox(sim.world, {0, -0.5f, 0}, {4, 1, 4}, "Block");
  Object* ball = Sphere(sim.world, {0.3f, 2.5f, -0.2f}, 0.5f, 2, "Ball");
  PhysicsProbe* blockProbe = Probe(block);
  PhysicsProbe* ballProbe = Probe(ball);
};

TEST_F(Landing, FallingSphereFiresOneContactBeginOnEachSide) {
  sim.Simulate(2);
  ASSERT_EQ(ballProbe->collisions.size(), 1u);
  ASSERT_EQ(blockProbe->collisions.size(), 1u);
  const Collision& onBall = ballProbe->collisions[0];
  EXPECT_EQ(onBall.gameObject.Get(), block);
  EXPECT_EQ(onBall.collider, block->GetComponent<Collider>());
  EXPECT_EQ(onBall.rigidbody, nullptr);
  ASSERT_FALSE(onBall.contacts.empty());
  const engine::ContactPoint& p = onBall.contacts[0];
  EXPECT_NEAR(p.point.x, 0.3f, 0.02f);
  EXPECT_NEAR(p.point.y, 0, 0.1f);
  EXPECT_NEAR(p.point.z, -0.2f, 0.02f);
  EXPECT_NEAR(p.normal.y, 1, 1e-4);  // from the block towards the ball
  EXPECT_EQ(p.thisCollider, ball->GetComponent<Collider>());
  EXPECT_EQ(p.otherCollider, block->GetComponent<Collider>());
  // Dropped 2 m: it arrives at about sqrt(2 g h) = 6.3 m/s and stops, so the block gives it
  // an upward impulse of about m v.
  const float v = std::sqrt(2 * 9.81f * 2.0f);
  EXPECT_NEAR(onBall.impulse.y, 2 * v, 0.15f * 2 * v);
  EXPECT_NEAR(onBall.relativeVelocity.y, v, 0.15f * v);

  const Collision& onBlock = blockProbe->collisions[0];
  EXPECT_EQ(onBlock.gameObject.Get(), ball);
  EXPECT_EQ(onBlock.rigidbody, ball->GetComponent<Rigidbody>());
  EXPECT_NEAR(onBlock.impulse.y, -onBall.impulse.y, 1e-4);
  EXPECT_NEAR(onBlock.contacts[0].normal.y, -1, 1e-4);
}

TEST_F(Landing, DestroyedBodyNeverCallsBack) {
  ballProbe->log = blockProbe->log = log;
  sim.Simulate(0.3f);
  sim.world.Destroy(ball);
  sim.Simulate(2);
  EXPECT_TRUE(log->empty());
}

TEST_F(Landing, BodyMarkedForDestructionDuringAFrameSendsNothingInThatFrame) {
  ballProbe->log = blockProbe->log = log;
  ball->AddComponent<DestroyBelow>()->height = 0.6f;
  // Several steps per frame: the ball is marked in one step's FixedUpdate, lands in a later
  // step of the same frame, and is only destroyed at the frame's end.
  for (int i = 0; i < 20; ++i) sim.world.Frame(0.1f);
  EXPECT_TRUE(log->empty());
  EXPECT_EQ(sim.physics.BodyCount(), 0u);
}

TEST_F(Landing, CallbackMayDestroyItsOwnObjectAndCreateBodies) {
  ballProbe->log = blockProbe->log = log;
  Object* spare = nullptr;
  ballProbe->onCollision = [&](PhysicsProbe& self, const Collision&) {
    self.GetWorld().Destroy(&self.Owner());
    // A new body made from inside the callback joins the next step.
    spare = Sphere(self.GetWorld(), {5, 2, 0}, 0.5f, 1, "Spare");
  };
  sim.Simulate(2);
  ASSERT_NE(spare, nullptr);
  EXPECT_LT(spare->Position().y, 0);  // it fell (past the block's edge)
  EXPECT_EQ(*log, (std::vector<std::string>{"Block:collision:Ball", "Ball:collision:Block"}));
}

TEST_F(Landing, DeactivatingTheOtherSideInACallbackStopsItsReport) {
  ballProbe->log = blockProbe->log = log;
  // Pairs are reported lower id first: the block was made first.
  blockProbe->onCollision = [](PhysicsProbe&, const Collision& c) {
    c.gameObject->SetActive(false);
  };
  sim.Simulate(2);
  EXPECT_EQ(*log, std::vector<std::string>{"Block:collision:Ball"});
  EXPECT_EQ(sim.physics.BodyCount(), 0u);
}

TEST_F(Landing, ACallbackSwitchingOffABodyOfAnotherBegunPairDropsThatPairsReport) {
  // A second ball lands in the same step; the first report switches it off (as a pickup
  // replaces a rider). Its own pair must go unreported, and nothing may read its gone records
  // (the asan preset sees it).
  Object* twin = Sphere(sim.world, {-1.2f, 2.5f, 0.4f}, 0.5f, 2, "Twin");
  PhysicsProbe* twinProbe = Probe(twin);
  twinProbe->log = ballProbe->log = blockProbe->log = log;
  Object* other = nullptr;
  blockProbe->onCollision = [&](PhysicsProbe&, const Collision& c) {
    Object* hit = c.gameObject.Get();
    other = hit == ball ? twin : ball;
    if (other->ActiveSelf()) other->SetActive(false);
  };
  sim.Simulate(2);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(log->size(), 2u) << "one pair, both sides";
  EXPECT_EQ(std::count_if(
                log->begin(), log->end(),
                [&](const std::string& l) { return l.find(other->Name()) != std::string::npos; }),
            0);
}

TEST(CompoundContacts, EachColliderOfABodyBeginsItsOwnContact) {
  Sim sim;
  Floor(sim.world);
  Object* body = sim.world.CreateObject("Cart");
  body->SetPosition({0, 1, 0});
  AddBody(body, 10);
  PhysicsProbe* probe = Probe(body);
  for (float x : {-1.0f, 1.0f}) {
    Object* wheel = sim.world.CreateObject(x < 0 ? "Left" : "Right", body);
    wheel->SetLocalPosition({x, 0, 0});
    wheel->AddComponent<engine::SphereCollider>()->radius = 0.25f;
  }
  sim.Simulate(1.5f);
  // Both wheels land; the body's object hears both, each naming its own collider.
  ASSERT_EQ(probe->collisions.size(), 2u);
  std::set<std::string> sides;
  for (auto& c : probe->collisions) sides.insert(c.contacts[0].thisCollider->Owner().Name());
  EXPECT_EQ(sides, (std::set<std::string>{"Left", "Right"}));
}

TEST(LayerMatrix, IgnoredLayerPairMakesNoContactAndPassesThrough) {
  Sim sim;
  sim.world.SetLayerName(8, "Ghost");
  sim.world.SetLayerName(9, "Ground");
  Object* floor = Floor(sim.world);
  floor->SetLayer(9);
  Object* ghost = Box(sim.world, {-2, 1, 0}, {1, 1, 1}, 1, "Ghost");
  ghost->SetLayer(8);
  Object* solid = Box(sim.world, {2, 1, 0}, {1, 1, 1}, 1, "Solid");
  PhysicsProbe* ghostProbe = Probe(ghost);
  PhysicsProbe* solidProbe = Probe(solid);
  sim.physics.SetLayerCollision("Ghost", "Ground", false);
  EXPECT_FALSE(sim.physics.LayersCollide(8, 9));
  EXPECT_TRUE(sim.physics.LayersCollide(8, 8));
  sim.Simulate(1.5f);
  EXPECT_LT(ghost->Position().y, -2);
  EXPECT_NEAR(solid->Position().y, 0.5f, 0.02f);
  EXPECT_TRUE(ghostProbe->collisions.empty());
  EXPECT_EQ(solidProbe->collisions.size(), 1u);
  // Allowed again: a new ghost lands.
  sim.physics.SetLayerCollision(8, 9, true);
  Object* second = Box(sim.world, {-4, 1, 0}, {1, 1, 1}, 1, "Ghost2");
  second->SetLayer(8);
  sim.Simulate(1.5f);
  EXPECT_NEAR(second->Position().y, 0.5f, 0.02f);
}

// ---------------------------------------------------------------- triggers

struct Passing : ::testing::Test {
  Passing() {
    volume->AddComponent<engine::BoxCollider>()->isTrigger = true;
    volume->GetComponent<engine::BoxCollider>()->size = {2, 2, 2};
    rb->useGravity = false;
  }
  Sim sim;
  Object* volume = sim.world.CreateObject("Volume");
  Object* ball = Sphere(sim.world, {-4, 0, 0}, 0.25f, 1, "Ball");
  Rigidbody* rb = ball->GetComponent<Rigidbody>();
  PhysicsProbe* volumeProbe = Probe(volume);
  PhysicsProbe* ballProbe = Probe(ball);
};

TEST_F(Passing, BodyThroughAVolumeEntersAndExitsOnceOnBothSides) {
  rb->SetVelocity({4, 0, 0});
  sim.Simulate(0.5f);
  EXPECT_TRUE(volumeProbe->triggerEnters.empty());
  sim.Simulate(0.5f);  // well inside
  EXPECT_EQ(volumeProbe->triggerEnters, std::vector<std::string>{"Ball"});
  EXPECT_EQ(ballProbe->triggerEnters, std::vector<std::string>{"Volume"});
  EXPECT_TRUE(volumeProbe->triggerExits.empty());
  sim.Simulate(1.5f);
  EXPECT_EQ(volumeProbe->triggerExits, std::vector<std::string>{"Ball"});
  EXPECT_EQ(ballProbe->triggerExits, std::vector<std::string>{"Volume"});
  EXPECT_EQ(volumeProbe->triggerEnters.size(), 1u);
  // A trigger pushes nothing.
  EXPECT_NEAR(rb->Velocity().x, 4, 1e-4);
  EXPECT_TRUE(ballProbe->collisions.empty());
}

TEST_F(Passing, VolumeWithoutABodyFollowsItsTransformOverAStandingBody) {
  ball->SetPosition({0, 0, 0});
  volume->SetPosition({-4, 0, 0});
  sim.Step();
  for (int i = 0; i < 100; ++i) {
    volume->SetPosition(volume->Position() + Vec3(0.08f, 0, 0));
    sim.Step();
    if (i == 50) {
      EXPECT_EQ(volumeProbe->triggerEnters, std::vector<std::string>{"Ball"});
      EXPECT_TRUE(volumeProbe->triggerExits.empty());
    }
  }
  EXPECT_EQ(volumeProbe->triggerEnters, std::vector<std::string>{"Ball"});
  EXPECT_EQ(volumeProbe->triggerExits, std::vector<std::string>{"Ball"});
  EXPECT_EQ(ballProbe->triggerExits, std::vector<std::string>{"Volume"});
}

TEST_F(Passing, TriggerBelowABodyMovesWithItAndTellsBothObjects) {
  // The volume rides on a moving body as the car's pass volumes do.
  volume->SetParent(ball, false);
  volume->SetLocalPosition({0, 0, 0});
  Object* post = StaticBox(sim.world, {0, 0, 0}, {0.2f, 0.2f, 0.2f}, "Post");
  PhysicsProbe* postProbe = Probe(post);
  rb->SetVelocity({4, 0, 0});
  sim.Simulate(1);
  EXPECT_EQ(volumeProbe->triggerEnters, std::vector<std::string>{"Post"});
  EXPECT_EQ(ballProbe->triggerEnters, std::vector<std::string>{"Post"});
  EXPECT_EQ(postProbe->triggerEnters, std::vector<std::string>{"Volume"});
  // The ball itself runs into the post: a contact, not a trigger.
  EXPECT_EQ(ballProbe->collisions.size(), 1u);
}

// A solid pair that stops touching in the same step as a trigger pair stays a solid pair: it
// sends no trigger exit, and the trigger pair that stays sends nothing either.
TEST_F(Passing, SolidPairEndingBesideATriggerPairSendsNoExit) {
  ball->SetPosition({0, 0, 0});
  Floor(sim.world, -5);
  Object* crate = Box(sim.world, {0, -4.5f, 0}, {1, 1, 1}, 1, "Crate");
  PhysicsProbe* crateProbe = Probe(crate);
  sim.Step(10);
  ASSERT_EQ(volumeProbe->triggerEnters, std::vector<std::string>{"Ball"});
  ASSERT_EQ(crateProbe->collisions.size(), 1u);
  crate->SetPosition({0, 20, 0});
  sim.Step(2);
  EXPECT_TRUE(crateProbe->triggerExits.empty());
  EXPECT_TRUE(volumeProbe->triggerExits.empty());
  EXPECT_TRUE(ballProbe->triggerExits.empty());
  // It then leaves with the ball: the one exit on each side.
  ball->SetPosition({0, 10, 0});
  crate->SetPosition({0, -4.5f, 0});
  sim.Step(2);
  EXPECT_EQ(volumeProbe->triggerExits, std::vector<std::string>{"Ball"});
  EXPECT_EQ(ballProbe->triggerExits, std::vector<std::string>{"Volume"});
  EXPECT_TRUE(crateProbe->triggerExits.empty());
}

TEST_F(Passing, DeactivatingOrDestroyingInsideSendsNoExit) {
  auto log = std::make_shared<std::vector<std::string>>();
  ballProbe->log = volumeProbe->log = log;
  ball->SetPosition({0, 0, 0});
  sim.Step(2);
  ASSERT_EQ(volumeProbe->triggerEnters.size(), 1u);
  ball->SetActive(false);
  sim.Step(3);
  EXPECT_TRUE(volumeProbe->triggerExits.empty());
  // Back again inside: a fresh enter.
  ball->SetActive(true);
  sim.Step(2);
  EXPECT_EQ(volumeProbe->triggerEnters.size(), 2u);
  sim.world.Destroy(ball);
  sim.Step(3);
  std::sort(log->begin(), log->end());
  EXPECT_EQ(*log, (std::vector<std::string>{"Ball:enter:Volume", "Ball:enter:Volume",
                                            "Volume:enter:Ball", "Volume:enter:Ball"}));
}

TEST_F(Passing, KinematicBodyCountsAndStaticNeverMeetsStatic) {
  rb->isKinematic = true;
  Object* post = StaticBox(sim.world, {4, 0, 0}, {0.5f, 0.5f, 0.5f}, "Post");
  PhysicsProbe* postProbe = Probe(post);
  for (int i = 0; i < 50; ++i) {
    ball->SetPosition(ball->Position() + Vec3(0.08f, 0, 0));
    sim.Step();
  }
  EXPECT_EQ(volumeProbe->triggerEnters, std::vector<std::string>{"Ball"});
  // A static block moved into the static volume is not a pair.
  post->SetPosition({0, 0, 0});
  sim.Step(3);
  EXPECT_TRUE(postProbe->triggerEnters.empty());
}

}  // namespace
