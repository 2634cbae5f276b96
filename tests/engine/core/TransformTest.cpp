// Transforms: world and local values, re-parenting, directions, Euler angles, look-at,
// scene searches.
#include <gtest/gtest.h>

#include "CoreTestComponents.h"
#include "engine/core/World.h"
#include "tests/support/ExpectVec.h"

using engine::FromEuler;
using engine::Vec3;

using testsupport::ExpectVecNear;

namespace {

// Builds small parent chains and compares world and local poses with values worked out by hand,
// within a tolerance. Further tests cover re-parenting, Euler angles, look-at and component
// searches. The cache tests at the end alternate reads and changes on purpose: a read fills the
// cached pose, a change to the object or an ancestor must outdate it, and the next read shows
// whether it did. Removing a read that looks redundant can therefore weaken them.
TEST(Transform, WorldValuesFollowTheParentChain) {
  engine::World world;
  engine::Object* p = world.CreateObject("P");
  engine::Object* c = world.CreateObject("C", p);
  p->SetPosition({0, 0, 10});
  p->SetRotation(FromEuler({0, 90, 0}));
  c->SetLocalPosition({0, 0, 2});
  ExpectVecNear(c->Position(), {2, 0, 10});  // +z of a parent turned 90° is world +x
  ExpectVecNear(c->Forward(), {1, 0, 0});
  ExpectVecNear(c->Right(), {0, 0, -1});
  // The target lies straight above the parent on its turning axis, so the local value is the plain
  // difference (0,5,10) - (0,0,10), whatever the parent's yaw.
  c->SetPosition({0, 5, 10});
  ExpectVecNear(c->LocalPosition(), {0, 5, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
  engine::World world;
  engine::Object* a = world.CreateObject("A");
  engine::Object* b = world.CreateObject("B");
  engine::Object* c = world.CreateObject("C", a);
  a->SetPosition({1, 0, 0});
  b->SetPosition({0, 0, 5});
  b->SetRotation(FromEuler({0, -90, 0}));
  b->SetLocalScale({2, 2, 2});
  c->SetLocalPosition({0, 1, 0});

  // Keeping the world pose means new local values: the offset from b is (1,1,-5), which turned
  // back by 90° and halved gives (-2.5, 0.5, -0.5). The local scale has to become 0.5 to cancel
  // b's 2.
  c->SetParent(b, true);
  ExpectVecNear(c->Position(), {1, 1, 0});
  ExpectVecNear(c->LossyScale(), {1, 1, 1});
  ExpectVecNear(c->Forward(), {0, 0, 1});

  const Vec3 localUnderB = c->LocalPosition();
  // Now the local values stay and the world pose jumps. Since a is neither turned nor scaled, its
  // position is simply added: (-1.5, 0.5, -0.5).
  c->SetParent(a, false);
  ExpectVecNear(c->LocalPosition(), localUnderB);
  ExpectVecNear(c->Position(), a->Position() + localUnderB);

  // Under its own child: refused, nothing moves.
  engine::Object* d = world.CreateObject("D", c);
  c->SetParent(d);
  EXPECT_EQ(c->Parent(), a);
}

TEST(Transform, EulerAnglesRoundTripAndLookAt) {
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(0, 350, 0), Vec3(80, 0, 45), Vec3(0, 0, 270)}) {
    engine::Quat q = FromEuler(e);
    engine::Quat back = FromEuler(engine::ToEuler(q));
    // Compares rotations, not angles, because one rotation has several Euler forms, such as 350
    // and -10. The absolute value is needed since q and -q are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1, 1e-5) << e.x << " " << e.y << " " << e.z;
  }
  // Positive x tilts the nose down.
  ExpectVecNear(FromEuler({30, 0, 0}) * engine::kForward, {0, -0.5f, 0.8660254f});

  engine::World world;
  engine::Object* cam = world.CreateObject("Cam");
  cam->SetPosition({0, 5, -10});
  cam->LookAt({0, 0, 0});
  ExpectVecNear(cam->Forward(), glm::normalize(Vec3(0, -5, 10)));
  // Forward alone would allow a rolled camera. Without roll, up.y is 10 / sqrt(125), about 0.894.
  EXPECT_GT(cam->Up().y, 0.8f);
}

TEST(Transform, SearchesSeeActiveObjectsUnlessAskedForInactiveToo) {
  engine::World world;
  engine::Object* root = world.CreateObject("Root");
  // Created before "On", so a search that includes inactive objects meets this one first.
  engine::Object* off = world.CreateObject("Off", root);
  off->SetActive(false);
  off->AddComponent<coretest::Holder>();
  engine::Object* on = world.CreateObject("On", root);
  auto* onHolder = on->AddComponent<coretest::Holder>();

  EXPECT_EQ(world.FindFirst<coretest::Holder>(), onHolder);
  EXPECT_EQ(world.FindFirst<coretest::Holder>(true), off->GetComponent<coretest::Holder>());
  EXPECT_EQ(root->GetComponentsInChildren<coretest::Holder>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<coretest::Holder>(true).size(), 2u);
  // The search begins at the object itself; Root has no Holder to offer.
  EXPECT_EQ(on->GetComponentInParent<coretest::Holder>(), onHolder);
  // Lookup by path finds inactive objects without being asked to.
  EXPECT_EQ(world.Find("Root/Off"), off);
}

}  // namespace

namespace {

// World poses are cached: each read below follows a read that filled the cache, so a stale
// cache shows up as the old pose.
TEST(TransformCache, AMovedParentMovesTheCachedWorldPoseOfItsChildren) {
  engine::World world;
  engine::Object* p = world.CreateObject("P");
  engine::Object* c = world.CreateObject("C", p);
  engine::Object* g = world.CreateObject("G", c);
  c->SetLocalPosition({0, 0, 2});
  g->SetLocalPosition({1, 0, 0});
  ExpectVecNear(g->Position(), {1, 0, 2});
  // Taken after a read, so the cache is filled and the version belongs to the pose just checked.
  const uint64_t before = g->PoseVersion();

  p->SetPosition({0, 3, 0});
  ExpectVecNear(g->Position(), {1, 3, 2});
  EXPECT_GT(g->PoseVersion(), before);

  // The turn sends +z to +x and +x to -z, so g's offset from p, (1,0,2), becomes (2,0,-1).
  p->SetRotation(FromEuler({0, 90, 0}));
  ExpectVecNear(c->Position(), {2, 3, 0});
  ExpectVecNear(g->Position(), {2, 3, -1});
  ExpectVecNear(g->Forward(), {1, 0, 0});
  // Column 3 of a glm matrix holds the translation, so the cached matrix must agree with Position.
  ExpectVecNear(Vec3(g->LocalToWorld()[3]), {2, 3, -1});

  p->SetLocalScale({2, 2, 2});
  ExpectVecNear(g->LossyScale(), {2, 2, 2});
  ExpectVecNear(g->Position(), {4, 3, -2});

  // A change below leaves the parent's cache (and version) alone.
  const uint64_t parentVersion = p->PoseVersion();
  // c now stands at (4,3,0), and one unit up under a scale of 2 adds 2 to y.
  g->SetLocalPosition({0, 1, 0});
  ExpectVecNear(g->Position(), {4, 5, 0});
  EXPECT_EQ(p->PoseVersion(), parentVersion);
  ExpectVecNear(p->Position(), {0, 3, 0});
}

TEST(TransformCache, ReparentingAndLocalSettersRefreshTheCache) {
  engine::World world;
  engine::Object* a = world.CreateObject("A");
  engine::Object* b = world.CreateObject("B");
  engine::Object* c = world.CreateObject("C", a);
  // Most checks read d, a level below the object being changed, so the change has to reach
  // descendants too.
  engine::Object* d = world.CreateObject("D", c);
  a->SetPosition({1, 0, 0});
  b->SetPosition({0, 0, 5});
  d->SetLocalPosition({0, 1, 0});
  ExpectVecNear(d->Position(), {1, 1, 0});

  c->SetParent(b, false);  // the local pose stays, so the world pose moves with the new parent
  ExpectVecNear(c->Position(), {0, 0, 5});
  ExpectVecNear(d->Position(), {0, 1, 5});
  b->SetPosition({0, 0, 6});
  ExpectVecNear(d->Position(), {0, 1, 6});

  c->SetLocalEulerAngles({0, 0, 90});  // local y turns to world -x
  ExpectVecNear(d->Position(), {-1, 0, 6});
  // Undoes the 90° just set, bringing local y back to world +y.
  c->Rotate({0, 0, 1}, -90);
  ExpectVecNear(d->Position(), {0, 1, 6});
  c->SetLocalRotation(FromEuler({0, 0, 180}));
  ExpectVecNear(d->Position(), {0, -1, 6});
}

}  // namespace

namespace {

// The matrix and its inverse are cached apart from the position and rotation, each filled when
// first read: whichever of them a read fills, the others must not keep an old pose.
TEST(TransformCache, TheMatrixAndItsInverseFollowMovesWhicheverPartWasRead) {
  engine::World world;
  engine::Object* p = world.CreateObject("P");
  engine::Object* c = world.CreateObject("C", p);
  c->SetLocalPosition({0, 0, 2});
  ExpectVecNear(c->TransformPoint({0, 0, 0}), {0, 0, 2});
  ExpectVecNear(c->InverseTransformPoint({0, 0, 2}), {0, 0, 0});

  p->SetPosition({5, 0, 0});
  ExpectVecNear(c->Position(), {5, 0, 2});  // fills position and rotation alone
  ExpectVecNear(Vec3(c->LocalToWorld()[3]), {5, 0, 2});
  ExpectVecNear(c->InverseTransformPoint({5, 0, 2}), {0, 0, 0});

  p->SetRotation(FromEuler({0, 90, 0}));
  ExpectVecNear(c->InverseTransformPoint({7, 0, 0}), {0, 0, 0});  // fills the inverse first
  ExpectVecNear(c->Position(), {7, 0, 0});
  ExpectVecNear(c->TransformPoint({0, 0, 1}), {8, 0, 0});

  // Placing a child in the world goes through its parent's inverse.
  c->SetPosition({5, 1, 0});
  ExpectVecNear(c->LocalPosition(), {0, 1, 0});
  p->SetLocalScale({2, 2, 2});
  c->SetPosition({5, 0, 4});
  ExpectVecNear(c->LocalPosition(), {-2, 0, 0});
  ExpectVecNear(c->Position(), {5, 0, 4});
}

}  // namespace

namespace {

// Turning a child in the world goes through its parent's inverse turn, cached while the parent
// stays put: a parent turned since must not leave the old one behind.
TEST(TransformCache, AChildTurnedInTheWorldFollowsItsParentsTurnsSinceTheLastOne) {
  engine::World world;
  engine::Object* p = world.CreateObject("P");
  engine::Object* c = world.CreateObject("C", p);
  p->SetRotation(FromEuler({0, 90, 0}));
  c->SetRotation(FromEuler({0, 90, 0}));
  ExpectVecNear(c->LocalEulerAngles(), {0, 0, 0});
  p->SetRotation(FromEuler({0, 45, 0}));
  c->SetRotation(FromEuler({0, 90, 0}));
  ExpectVecNear(c->Forward(), {1, 0, 0});
  ExpectVecNear(c->LocalRotation() * engine::kForward, FromEuler({0, 45, 0}) * engine::kForward);
}

}  // namespace
