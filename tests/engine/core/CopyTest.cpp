// Copying object trees: field values, re-pointing of references, active flags.
#include <gtest/gtest.h>

#include <algorithm>

#include "CoreTestComponents.h"
#include "SceneText.h"

using coretest::Holder;
using coretest::Recorder;
using engine::Object;
using engine::World;

namespace {

// One copy of Tpl exercises both kinds of reference. "Tpl/Inner" lies inside the copied tree, and
// "Outside" lies beyond it. "Outside" and "/Outside" are two spellings of the same object, so the
// last two list entries must resolve alike.
const char* kScene = R"({
  "objects": [
    {"name": "Outside", "components": [{"type": "Recorder"}]},
    {"name": "Tpl", "active": false, "position": [1, 2, 3], "children": [
      {"name": "Inner", "components": [{"type": "Recorder", "tag": "inner"}]},
      {"name": "Core", "components": [{"type": "Holder", "count": 7, "speed": 2.5,
        "label": "x", "offset": [1, 0, 0], "tint": "#ff000080",
        "target": "Tpl/Inner", "recorder": "Tpl/Inner",
        "list": ["Tpl/Inner", "Outside", "/Outside"],
        "onPoke": [{"target": "Tpl/Inner", "component": "Recorder", "method": "Bump"},
                   {"target": "Outside", "component": "Recorder", "method": "Bump"}]}]}
    ]}
  ]})";

// A new fixture, and so a newly loaded world, is built for each test, so one test's copies never
// show up in another. The Recorder journal is static and does outlive the fixture.
struct CopyFixture : ::testing::Test {
  void SetUp() override { coretest::LoadText(world, kScene); }
  World world;
};

TEST_F(CopyFixture, ReferencesInsideTheCopyPointAtTheCopiesAndOthersStay) {
  Object* tpl = world.Find("Tpl");
  Object* copy = world.Instantiate(*tpl, engine::Vec3(10, 0, 0), engine::Identity());
  Holder* h = copy->FindPath("Core")->GetComponent<Holder>();
  Object* innerCopy = copy->FindPath("Inner");
  Object* outside = world.Find("Outside");

  EXPECT_EQ(h->count, 7);
  EXPECT_FLOAT_EQ(h->speed, 2.5f);
  EXPECT_EQ(h->label, "x");
  // The last byte of "#ff000080" is the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(h->target.Get(), innerCopy);
  EXPECT_EQ(h->recorder.Get(), innerCopy->GetComponent<Recorder>());
  ASSERT_EQ(h->list.size(), 3u);
  EXPECT_EQ(h->list[0].Get(), innerCopy);
  EXPECT_EQ(h->list[1].Get(), outside);
  EXPECT_EQ(h->list[2].Get(), outside);

  // The original still points into its own tree.
  Holder* orig = tpl->FindPath("Core")->GetComponent<Holder>();
  EXPECT_EQ(orig->target.Get(), tpl->FindPath("Inner"));

  // Wired calls are re-pointed the same way.
  h->onPoke.Invoke();
  // The copy's event holds two calls. The one wired to Inner has to land on the copied Inner,
  // leaving the original's counter at 0, while the one wired to Outside still reaches the single
  // shared object.
  EXPECT_EQ(innerCopy->GetComponent<Recorder>()->counter, 1);
  EXPECT_EQ(tpl->FindPath("Inner")->GetComponent<Recorder>()->counter, 0);
  EXPECT_EQ(outside->GetComponent<Recorder>()->counter, 1);
}

TEST_F(CopyFixture, CopyOfInactiveTemplateIsInactiveAndNotCreatedUntilActivated) {
  Object* copy = world.Instantiate(*world.Find("Tpl"), nullptr);
  EXPECT_FALSE(copy->ActiveSelf());
  Recorder* r = copy->FindPath("Inner")->GetComponent<Recorder>();
  // Loading has already journalled the callbacks of the active Outside, and earlier tests may have
  // left entries too, so the count below must start from an empty list.
  Recorder::Journal().clear();
  world.Frame(0.02f);
  EXPECT_EQ(std::count(Recorder::Journal().begin(), Recorder::Journal().end(), "inner.Awake"), 0);
  copy->SetActive(true);
  EXPECT_TRUE(r->IsActiveAndEnabled());
  // The entry begins with the tag "inner", not the object name "Inner". No frame runs after
  // SetActive, so OnEnable was called inside it.
  EXPECT_EQ(Recorder::Journal().back(), "inner.OnEnable");
}

TEST_F(CopyFixture, PlacementAtPositionRotationAndParent) {
  Object* parent = world.CreateObject("P");
  parent->SetPosition({0, 0, 5});
  parent->SetRotation(engine::FromEuler({0, 90, 0}));
  // Position and rotation are given in world space even with a parent. Under a parent turned by 90
  // degrees, a world yaw of 45 means a local yaw of -45.
  Object* copy = world.Instantiate(*world.Find("Tpl"), engine::Vec3(1, 1, 1),
                                   engine::FromEuler({0, 45, 0}), parent);
  EXPECT_EQ(copy->Parent(), parent);
  EXPECT_NEAR(glm::distance(copy->Position(), engine::Vec3(1, 1, 1)), 0, 1e-5);
  EXPECT_NEAR(copy->EulerAngles().y, 45, 1e-3);

  // With true, the template's own local position (1, 2, 3) is kept under the new parent, so the
  // copy's world position follows from the parent's placement.
  Object* keepLocal = world.Instantiate(*world.Find("Tpl"), parent, true);
  EXPECT_NEAR(glm::distance(keepLocal->LocalPosition(), engine::Vec3(1, 2, 3)), 0, 1e-5);
}

TEST_F(CopyFixture, RoutinesAreNotCopied) {
  Object* outside = world.Find("Outside");
  Recorder* r = outside->GetComponent<Recorder>();
  int ticks = 0;
  // The counter is passed as a parameter because the coroutine keeps its parameters, whereas a
  // captured reference would live in the temporary lambda, which is gone after this statement.
  r->StartRoutine([](int& t) -> engine::Routine {
    for (;;) {
      ++t;
      co_await engine::NextFrame{};
    }
  }(ticks));
  Object* copy = world.Instantiate(*outside, nullptr);
  world.Frame(0.01f);
  // Starting the routine runs it to its first co_await, which makes 1, and the frame resumes it,
  // which makes 2. A routine carried over to the copy would have pushed the shared counter higher.
  EXPECT_EQ(ticks, 2);  // the original's routine only: started, then one frame
  world.Destroy(outside);
  world.Frame(0.01f);
  world.Frame(0.01f);
  EXPECT_EQ(ticks, 3);  // the frame in which it was destroyed still ran it
  EXPECT_TRUE(copy->ActiveInHierarchy());
}

}  // namespace
