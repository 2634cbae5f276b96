// Ray casts: the nearest hit, every hit counted per collider, rays that start inside, layer
// masks and triggers.
#include <gtest/gtest.h>

#include "engine/physics/FixedJoint.h"
#include "tests/support/PhysicsScenes.h"

using namespace physicsscenes;
using engine::Vec3;

namespace {

TEST(Raycast, NearestHitAlongTheRay) {
  Sim sim;
  Object* near = Box(sim.world, {0, 0, 5}, {1, 1, 1}, 1, "Near");
  near->GetComponent<engine::Rigidbody>()->useGravity = false;
  StaticBox(sim.world, {0, 0, 10}, {1, 1, 1}, "Far");
  auto hit = sim.physics.Raycast({0, 0, 0}, {0, 0, 3});  // direction need not be unit length
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, near);
  EXPECT_EQ(hit->collider, near->GetComponent<engine::Collider>());
  EXPECT_EQ(hit->rigidbody, near->GetComponent<engine::Rigidbody>());
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-3);
  EXPECT_NEAR(hit->normal.z, -1, 1e-4);
  EXPECT_FALSE(sim.physics.Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
  EXPECT_FALSE(sim.physics.Raycast({0, 0, 0}, {0, 0, 0}));
  // Behind the origin is not along the ray.
  EXPECT_FALSE(sim.physics.Raycast({0, 0, 12}, {0, 0, 1}));
  auto far = sim.physics.Raycast({0, 0, 7}, {0, 0, 1});
  ASSERT_TRUE(far);
  EXPECT_EQ(far->object->Name(), "Far");
  EXPECT_EQ(far->rigidbody, nullptr);
}

TEST(Raycast, SeesAnObjectMovedByAScriptBeforeAnyStep) {
  Sim sim;
  Object* wall = StaticBox(sim.world, {0, 0, 5}, {1, 1, 1});
  sim.Step();
  wall->SetPosition({0, 0, 8});
  auto hit = sim.physics.Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 7.5f, 1e-3);
}

// Three boxes stacked on the ground, as the car's roof ray meets its body, its rider and more.
struct Stack : ::testing::Test {
  Sim sim;
  std::vector<Object*> boxes{StaticBox(sim.world, {0, 0.5f, 0}, {1, 1, 1}, "Bottom"),
                             StaticBox(sim.world, {0, 1.5f, 0}, {1, 1, 1}, "Middle"),
                             StaticBox(sim.world, {0, 2.5f, 0}, {1, 1, 1}, "Top")};
};

TEST_F(Stack, AllHitsCountsEachColliderOnceSortedByDistance) {
  auto hits = sim.physics.RaycastAll({0, 10, 0}, {0, -1, 0});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].object->Name(), "Top");
  EXPECT_EQ(hits[1].object->Name(), "Middle");
  EXPECT_EQ(hits[2].object->Name(), "Bottom");
  EXPECT_NEAR(hits[0].distance, 7, 1e-3);
  EXPECT_NEAR(hits[2].distance, 9, 1e-3);
  EXPECT_EQ(sim.physics.RaycastAll({0, 10, 0}, {0, -1, 0}, 7.5f).size(), 1u);
}

TEST_F(Stack, CompoundBodyCountsEachOfItsColliders) {
  Object* body = sim.world.CreateObject("Tower");
  body->SetPosition({5, 0.5f, 0});
  AddBody(body, 3)->isKinematic = true;
  body->AddComponent<engine::BoxCollider>();
  for (float y : {1.0f, 2.0f}) {
    Object* part = sim.world.CreateObject("Part", body);
    part->SetLocalPosition({0, y, 0});
    part->AddComponent<engine::BoxCollider>();
  }
  auto hits = sim.physics.RaycastAll({5, 10, 0}, {0, -1, 0});
  ASSERT_EQ(hits.size(), 3u);
  for (auto& h : hits) EXPECT_EQ(h.rigidbody, body->GetComponent<engine::Rigidbody>());
  EXPECT_NE(hits[0].collider, hits[1].collider);
  EXPECT_EQ(hits[2].object, body);
}

TEST_F(Stack, RayStartingInsideAColliderDoesNotHitIt) {
  auto down = sim.physics.RaycastAll({0, 1.5f, 0}, {0, -1, 0});
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].object->Name(), "Bottom");
  EXPECT_NEAR(down[0].distance, 0.5f, 1e-3);
  auto up = sim.physics.Raycast({0, 1.5f, 0}, {0, 1, 0});
  ASSERT_TRUE(up);
  EXPECT_EQ(up->object->Name(), "Top");
  // Inside a sphere and a capsule as well.
  Object* ball = Sphere(sim.world, {0, 0, 5}, 1, 0, "Ball");
  EXPECT_FALSE(sim.physics.Raycast(ball->Position(), {0, 0, 1}));
  Object* pill = sim.world.CreateObject("Pill");
  pill->SetPosition({0, 0, -5});
  pill->AddComponent<engine::CapsuleCollider>()->direction = 2;
  EXPECT_FALSE(sim.physics.Raycast({0, 0, -5.8f}, {0, 0, -1}));
  EXPECT_TRUE(sim.physics.Raycast({0, 0, -7}, {0, 0, 1}));
  // From inside its middle towards an end, the far cap is not met either.
  for (const auto& h : sim.physics.RaycastAll({0, 0, -5.3f}, {0, 0, 1}, 1))
    EXPECT_NE(h.object, pill);
  // Beside the capsule, level with its middle, is not inside it: a ray from there hits it.
  auto side = sim.physics.Raycast({0, 3, -5.2f}, {0, -1, 0});
  ASSERT_TRUE(side);
  EXPECT_EQ(side->object, pill);
  EXPECT_NEAR(side->distance, 2.5f, 1e-3);
}

// Along +z: a trigger, a box on "Ignore Raycast", a box on layer 8, a plain box.
struct MaskCase {
  const char* name;
  uint32_t mask;
  bool triggers;
  const char* first;  // "" for no hit
};

void PrintTo(const MaskCase& c, std::ostream* os) {
  *os << c.name;
}

class Masks : public ::testing::TestWithParam<MaskCase> {};

TEST_P(Masks, LayerMaskAndTriggersChooseWhatIsHit) {
  Sim sim;
  StaticBox(sim.world, {0, 0, 3}, {1, 1, 1}, "Trigger")
      ->GetComponent<engine::BoxCollider>()
      ->isTrigger = true;
  StaticBox(sim.world, {0, 0, 6}, {1, 1, 1}, "IgnoreMe")->SetLayer(engine::kIgnoreRaycastLayer);
  StaticBox(sim.world, {0, 0, 9}, {1, 1, 1}, "Layer8")->SetLayer(8);
  StaticBox(sim.world, {0, 0, 12}, {1, 1, 1}, "Plain");
  const MaskCase& c = GetParam();
  auto hit = sim.physics.Raycast({0, 0, 0}, {0, 0, 1}, std::numeric_limits<float>::infinity(),
                                 c.mask, c.triggers);
  EXPECT_EQ(hit ? hit->object->Name() : std::string(), c.first);
  auto all = sim.physics.RaycastAll({0, 0, 0}, {0, 0, 1}, std::numeric_limits<float>::infinity(),
                                    c.mask, c.triggers);
  EXPECT_EQ(all.empty() ? std::string() : all.front().object->Name(), c.first);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Masks,
    ::testing::Values(
        MaskCase{"DefaultHitsTriggers", engine::kDefaultRaycastLayers, true, "Trigger"},
        MaskCase{"DefaultSkipsIgnoreRaycast", engine::kDefaultRaycastLayers, false, "Layer8"},
        MaskCase{"AllLayers", engine::kAllLayers, false, "IgnoreMe"},
        MaskCase{"WithoutLayer8", engine::kDefaultRaycastLayers & ~(1u << 8), false, "Plain"},
        MaskCase{"OnlyLayer8", 1u << 8, true, "Layer8"}, MaskCase{"NoLayers", 0, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Queries bring the simulation up to date only with what changed since the last one; each
// change below follows a query that has just synced, so a change it missed shows up.
TEST(Raycast, AQueryAfterAScriptMoveSeesTheNewPose) {
  Sim sim;
  Object* holder = sim.world.CreateObject("Holder");
  Object* wall = StaticBox(sim.world, {0, 0, 5}, {1, 1, 1}, "Wall");
  wall->SetParent(holder, true);
  Object* ball = Sphere(sim.world, {3, 0, 5}, 0.5f, 1, "Ball");
  ball->GetComponent<engine::Rigidbody>()->useGravity = false;
  sim.Step();
  auto along = [&](Vec3 from) { return sim.physics.Raycast(from, {0, 0, 1}); };
  ASSERT_TRUE(along({0, 0, 0}));
  EXPECT_NEAR(along({0, 0, 0})->distance, 4.5f, 1e-3);

  holder->SetPosition({0, 0, 2});  // the wall's parent, which has no collider of its own
  ASSERT_TRUE(along({0, 0, 0}));
  EXPECT_NEAR(along({0, 0, 0})->distance, 6.5f, 1e-3);

  ball->SetPosition({3, 0, 9});  // a dynamic body, teleported by the script
  ASSERT_TRUE(along({3, 0, 0}));
  EXPECT_NEAR(along({3, 0, 0})->distance, 8.5f, 1e-3);
  EXPECT_EQ(along({3, 0, 0})->object, ball);

  wall->SetLayer(engine::kIgnoreRaycastLayer);
  EXPECT_FALSE(along({0, 0, 0}));
  wall->SetLayer(0);
  ASSERT_TRUE(along({0, 0, 0}));

  holder->SetActive(false);
  EXPECT_FALSE(along({0, 0, 0}));
  holder->SetActive(true);
  ASSERT_TRUE(along({0, 0, 0}));

  // Moved under the ball, the wall becomes part of the ball's body, and moves with it.
  wall->SetParent(ball, false);
  wall->SetLocalPosition({0, 3, 0});
  ASSERT_TRUE(along({3, 3, 0}));
  EXPECT_EQ(along({3, 3, 0})->rigidbody, ball->GetComponent<engine::Rigidbody>());
  ball->SetPosition({3, 0, 12});
  ASSERT_TRUE(along({3, 3, 0}));
  EXPECT_NEAR(along({3, 3, 0})->distance, 11.5f, 1e-3);
}

// A body below a moving body that sleeps is carried by its parent's transform; the next query
// finds it where its object now is.
// A body that the step moves elsewhere than its velocity said (here a joint drags it after a
// kinematic body that goes back and forth a metre a step): a ray cast right after the step
// finds it where the step put it.
TEST(Raycast, AQueryRightAfterAStepSeesWhereTheStepPutABody) {
  Sim sim;
  Object* lead = Box(sim.world, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1, "Lead");
  auto* leadBody = lead->GetComponent<engine::Rigidbody>();
  leadBody->isKinematic = true;
  Object* towed = Box(sim.world, {0, -2, 0}, {0.5f, 0.5f, 0.5f}, 1, "Towed");
  towed->GetComponent<engine::Rigidbody>()->useGravity = false;
  towed->AddComponent<engine::FixedJoint>()->connectedBody = leadBody;
  sim.Step();
  for (int i = 0; i < 4; ++i) {
    const Vec3 before = towed->Position();
    leadBody->MovePosition(lead->Position() + Vec3(i % 2 ? -1.0f : 1.0f, 0, 0));
    sim.Step();
    ASSERT_GT(glm::distance(towed->Position(), before), 0.6f) << "step " << i;
    auto hit = sim.physics.Raycast(towed->Position() + Vec3(0, -5, 0), {0, 1, 0}, 4.9f);
    ASSERT_TRUE(hit) << "step " << i;
    EXPECT_EQ(hit->object, towed);
  }
}

TEST(Raycast, SeesASleepingBodyCarriedByItsParent) {
  Sim sim;
  Object* carrier = Box(sim.world, {0, 0, 0}, {1, 1, 1}, 1, "Carrier");
  auto* carrierBody = carrier->GetComponent<engine::Rigidbody>();
  carrierBody->useGravity = false;
  Object* rider = Box(sim.world, {0, 0, 5}, {1, 1, 1}, 1, "Rider");
  rider->SetParent(carrier, true);
  auto* riderBody = rider->GetComponent<engine::Rigidbody>();
  riderBody->useGravity = false;
  sim.Step();
  riderBody->Sleep();
  carrierBody->SetVelocity({0, 5, 0});
  sim.Step();
  ASSERT_TRUE(riderBody->IsSleeping());
  const float y = carrier->Position().y;
  ASSERT_GT(y, 0.05f);
  auto hit = sim.physics.Raycast({0, y, 10}, {0, 0, -1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, rider);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3);
}

}  // namespace
