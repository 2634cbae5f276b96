// A batch of rays gives the answers of the plain casts: the same colliders in the same order,
// at the same distances, with the same normals, for every layer mask and trigger choice; a ray
// that leaves the batch's box still finds what lies outside it.
#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <optional>
#include <vector>

#include "tests/support/PhysicsScenes.h"

using namespace physicsscenes;
using engine::Vec3;

namespace {

constexpr float kEndless = std::numeric_limits<float>::infinity();

// A few shapes on a floor, on several layers, inside the box [-10, 10] x [-2, 4] x [-10, 10],
// and one box beyond it.
struct Scene {
  Sim sim;
  Vec3 boxMin{-10, -2, -10}, boxMax{10, 4, 10};

  Scene() {
    Floor(sim.world, 0, {60, 1, 60});
    StaticBox(sim.world, {0, 0.5f, 2}, {1, 1, 1}, "Trigger")
        ->GetComponent<engine::BoxCollider>()
        ->isTrigger = true;
    StaticBox(sim.world, {0, 0.5f, 3.5f}, {1, 1, 1}, "Ignored")
        ->SetLayer(engine::kIgnoreRaycastLayer);
    StaticBox(sim.world, {0, 0.5f, 5}, {1, 1, 1}, "Plain");
    StaticBox(sim.world, {0, 0.5f, 7}, {1, 1, 1}, "Layer8")->SetLayer(8);
    StaticBox(sim.world, {0, 0.5f, 30}, {1, 1, 1}, "Far");
    StaticBox(sim.world, {-8, 0.5f, -8}, {1, 1, 0.2f}, "Plate");
    StaticBox(sim.world, {6, 0.5f, 6}, {1, 1, 1}, "Wide")->SetLocalScale({3, 1, 1});
    Sphere(sim.world, {-4, 0.5f, 0}, 0.5f, 0, "Ball");
    Object* pill = sim.world.CreateObject("Pill");
    pill->SetPosition({-4, 0.5f, 4});
    pill->AddComponent<engine::CapsuleCollider>()->direction = 2;
    // A kinematic body of three colliders: a box, a ball on layer 8 and a trigger on layer 8.
    Object* tower = sim.world.CreateObject("Tower");
    tower->SetPosition({4, 0.5f, 0});
    AddBody(tower, 3)->isKinematic = true;
    tower->AddComponent<engine::BoxCollider>();
    Object* part = sim.world.CreateObject("Part", tower);
    part->SetLocalPosition({0, 1, 0});
    part->SetLayer(8);
    part->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    Object* flag = sim.world.CreateObject("Flag", tower);
    flag->SetLocalPosition({0, 2, 0});
    flag->SetLayer(8);
    flag->AddComponent<engine::BoxCollider>()->isTrigger = true;
    Object* crate = Box(sim.world, {2, 0.5f, -4}, {1, 1, 1}, 1, "Crate");
    crate->GetComponent<engine::Rigidbody>()->useGravity = false;
    sim.Step();
  }
};

struct Ray {
  Vec3 origin, dir;
  float reach;
};

const Ray kRays[] = {
    {{0, 0.5f, -8}, {0, 0, 1}, 17},       // down the row: trigger, ignored, plain, layer 8
    {{0, 0.5f, -8}, {0, 0, 2}, 50},       // the same, on out of the box to the far box
    {{0, 0.5f, -8}, {0, 0, 1}, kEndless},  // endless
    {{0, 0.5f, 5}, {0, 0, 1}, 9},         // from inside the plain box
    {{4, 3.8f, 0}, {0, -1, 0}, 5},        // down the tower onto the floor
    {{9, 0.5f, 0}, {-1, 0, 0}, 18},       // across the tower and the ball
    {{-4, 0.5f, -3}, {0, 0, 1}, 12},      // onto the capsule's end
    {{-9, 0.7f, 4}, {1, 0, 0}, 6},        // across the capsule's side
    {{-6, 2, -6}, {1, -0.2f, 0.9f}, 14},  // slanting down through the crate's corner to the floor
    {{2, 0.5f, -4}, {0, 0, 1}, 3},        // from inside the dynamic crate
    {{0, 0.5f, 0}, {0, 0, 0}, 5},         // no direction
    {{0, 0.5f, -8}, {0, 0, 1}, 0},        // no length
    {{-1, 0.5f, -8}, {0.1f, 0, 1}, 17},   // a shallow slant down the row
    {{-9, 0.5f, 4.8f}, {1, 0, 0}, 6},     // across the capsule's cap, off its middle
    {{-3.53f, 0.5f, -3}, {0, 0, 1}, 6},   // grazing the ball's side
    {{7.3f, 0.5f, 3}, {0, 0, 1}, 6},      // by the end of the stretched box
    {{-8, 0.5f, -8.3f}, {0, 0, 1}, 3},    // just short of a thin plate
};

struct Filter {
  const char* name;
  uint32_t mask;
  bool triggers;
};

void PrintTo(const Filter& f, std::ostream* os) {
  *os << f.name;
}

class RaycastBatchMatches : public ::testing::TestWithParam<Filter> {};

void ExpectSameHit(const engine::RaycastHit& got, const engine::RaycastHit& want) {
  EXPECT_EQ(got.collider, want.collider);
  EXPECT_EQ(got.object, want.object);
  EXPECT_EQ(got.rigidbody, want.rigidbody);
  EXPECT_EQ(got.distance, want.distance);
  EXPECT_EQ(got.point, want.point);
  EXPECT_EQ(got.normal, want.normal);
}

TEST_P(RaycastBatchMatches, ThePlainCasts) {
  Scene scene;
  const Filter& f = GetParam();
  auto& physics = scene.sim.physics;
  // Every ray through the batch first, then every plain cast, so that neither leans on what
  // the other left behind.
  std::vector<std::vector<engine::RaycastHit>> batchAll;
  std::vector<std::optional<engine::RaycastHit>> batchNearest;
  {
    engine::RaycastBatch batch(physics, scene.boxMin, scene.boxMax, f.mask, f.triggers);
    for (const Ray& r : kRays) {
      batchAll.push_back(batch.RaycastAll(r.origin, r.dir, r.reach));
      batchNearest.push_back(batch.Raycast(r.origin, r.dir, r.reach));
    }
  }
  size_t hits = 0;
  for (size_t k = 0; k < std::size(kRays); ++k) {
    const Ray& r = kRays[k];
    SCOPED_TRACE(::testing::Message() << "ray from " << r.origin.x << "," << r.origin.y << ","
                                      << r.origin.z << " reach " << r.reach);
    const auto want = physics.RaycastAll(r.origin, r.dir, r.reach, f.mask, f.triggers);
    const auto& got = batchAll[k];
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) ExpectSameHit(got[i], want[i]);
    hits += want.size();
    const auto nearest = physics.Raycast(r.origin, r.dir, r.reach, f.mask, f.triggers);
    ASSERT_EQ(batchNearest[k].has_value(), nearest.has_value());
    if (nearest) ExpectSameHit(*batchNearest[k], *nearest);
  }
  if (f.mask) {
    EXPECT_GT(hits, 0u) << "the rays meet something on these layers";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RaycastBatchMatches,
    ::testing::Values(Filter{"DefaultWithTriggers", engine::kDefaultRaycastLayers, true},
                      Filter{"DefaultWithoutTriggers", engine::kDefaultRaycastLayers, false},
                      Filter{"AllLayers", engine::kAllLayers, true},
                      Filter{"OnlyLayer8", 1u << 8, true},
                      Filter{"OnlyLayer8NoTriggers", 1u << 8, false},
                      Filter{"NoLayers", 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The batch keeps only the colliders that reach into its box and that its rays may hit.
TEST(RaycastBatch, GathersOnlyWhatItsRaysMayHit) {
  Scene scene;
  auto& physics = scene.sim.physics;
  const Vec3 lo = scene.boxMin, hi = scene.boxMax;
  // Floor, trigger, plain, plate, wide, ball, pill, the tower's box, crate: not the far box, not
  // the ignored box, nor the layer-8 box, the tower's ball and its trigger on layer 8.
  EXPECT_EQ(engine::RaycastBatch(physics, lo, hi, engine::kDefaultRaycastLayers & ~(1u << 8), true)
                .CandidateCount(),
            9u);
  EXPECT_EQ(engine::RaycastBatch(physics, lo, hi, engine::kDefaultRaycastLayers & ~(1u << 8), false)
                .CandidateCount(),
            8u);
  EXPECT_EQ(engine::RaycastBatch(physics, lo, hi, 1u << 8, true).CandidateCount(), 3u);
  EXPECT_EQ(engine::RaycastBatch(physics, lo, hi, 1u << 8, false).CandidateCount(), 2u);
  // A box round the row of boxes alone; given corners in any order.
  EXPECT_EQ(engine::RaycastBatch(physics, {1, 1.2f, 8}, {-1, 0.2f, 1}, engine::kAllLayers, true)
                .CandidateCount(),
            4u);
}

// What the rays above must meet, whichever way they are cast: a part of a body on a layer left
// out is passed through; a capsule across its cap, a ball and a stretched box at their edges.
TEST(RaycastBatch, RaysMeetWhatTheyShould) {
  Scene scene;
  auto& physics = scene.sim.physics;
  engine::RaycastBatch batch(physics, scene.boxMin, scene.boxMax, engine::kAllLayers, true);
  auto names = [](const std::vector<engine::RaycastHit>& hits) {
    std::string out;
    for (const auto& h : hits) out += h.object->Name() + " ";
    return out;
  };
  const Ray down = kRays[4];
  const uint32_t without8 = engine::kDefaultRaycastLayers & ~(1u << 8);
  EXPECT_EQ(names(physics.RaycastAll(down.origin, down.dir, down.reach, without8, true)),
            "Tower Floor ");
  EXPECT_EQ(names(batch.RaycastAll(down.origin, down.dir, down.reach)), "Flag Part Tower Floor ");
  for (const Ray& r : {kRays[13], kRays[14], kRays[15]}) {
    const auto hit = batch.Raycast(r.origin, r.dir, r.reach);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), r.origin.x < -8 ? "Pill" : r.origin.x < 0 ? "Ball" : "Wide");
    const auto plain = physics.Raycast(r.origin, r.dir, r.reach, engine::kAllLayers, true);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->object, hit->object);
  }
}

}  // namespace
