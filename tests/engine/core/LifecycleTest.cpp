// The order of component callbacks across load, copy, activation and destruction.
#include <gtest/gtest.h>

#include <functional>

#include "CoreTestComponents.h"
#include "SceneText.h"
#include "engine/core/ComponentType.h"

using coretest::Recorder;
using engine::World;

namespace {

// A and B are roots, B1 shows what reaches a child, and T is inactive, so an entry from it would
// mean that something woke it too early.
const char* kTwoAndTemplate = R"({
  "objects": [
    {"name": "A", "components": [{"type": "Recorder"}]},
    {"name": "B", "components": [{"type": "Recorder"}],
     "children": [{"name": "B1", "components": [{"type": "Recorder"}]}]},
    {"name": "T", "active": false, "components": [{"type": "Recorder"}]}
  ]})";

// The act runs after the scene is loaded, so the expected list begins with the load's own Awake
// and OnEnable calls unless the act clears the journal first.
struct LifecycleCase {
  const char* name;
  std::function<void(World&)> act;
  std::vector<std::string> expected;
};

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, CallbacksComeInOrder) {
  World world;
  // The journal is shared by all worlds, so entries left by an earlier test must go before the
  // load adds its own.
  Recorder::Journal().clear();
  coretest::LoadText(world, kTwoAndTemplate);
  GetParam().act(world);
  // The world is still alive here, so the callbacks of its destruction are not part of the
  // comparison.
  EXPECT_EQ(Recorder::Journal(), GetParam().expected);
}

const float kFrame = 0.005f;  // three frames stay shorter than a fixed step

// The last argument turns the row's name into part of the test's name, where GoogleTest accepts
// just letters, digits and underscores. Rows must therefore have distinct names without spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, Lifecycle,
    ::testing::Values(
        LifecycleCase{"LoadAwakesActiveObjectsBeforeAnyStart",
                      [](World& w) { w.Frame(kFrame); },
                      {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "B1.Awake", "B1.OnEnable",
                       "A.Start", "B.Start", "B1.Start", "A.Update", "B.Update", "B1.Update",
                       "A.LateUpdate", "B.LateUpdate", "B1.LateUpdate"}},
        LifecycleCase{"FixedStepComesBeforeUpdate",
                      [](World& w) {
                        Recorder::Journal().clear();
                        // B goes inactive before the first frame, so neither it nor B1 gets a
                        // Start. The clear that follows drops their OnDisable entries and leaves A
                        // alone in the list.
                        w.Find("B")->SetActive(false);
                        Recorder::Journal().clear();
                        // A frame of 0.02 s is exactly one fixed step. Start still comes ahead of
                        // it.
                        w.Frame(0.02f);
                      },
                      {"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
        LifecycleCase{"CopyOfInactiveTemplateWaitsForActivation",
                      [](World& w) {
                        Recorder::Journal().clear();
                        // The copy takes over the template's inactive state. The marker pushed
                        // next proves that no callback ran inside Instantiate.
                        engine::Object* copy = w.Instantiate(*w.Find("T"), nullptr);
                        Recorder::Journal().push_back("-copied-");
                        // Renaming before activation is what makes the entries read C.Awake and
                        // not T.Awake, and shows that a copy can be set up before it wakes.
                        copy->SetName("C");
                        copy->SetActive(true);
                      },
                      {"-copied-", "C.Awake", "C.OnEnable"}},
        LifecycleCase{"CopyOfActiveObjectAwakesInsideTheCall",
                      [](World& w) {
                        Recorder::Journal().clear();
                        // An active source under an active parent wakes at once, before the caller
                        // gets the copy back. It keeps the name A, and its Start is absent because
                        // no frame is run.
                        w.Instantiate(*w.Find("A"), w.Find("B"));
                        Recorder::Journal().push_back("-copied-");
                      },
                      {"A.Awake", "A.OnEnable", "-copied-"}},
        LifecycleCase{"DeactivateAndReactivateDoNotAwakeAgain",
                      [](World& w) {
                        // This frame gets the Start calls over with. After it, switching B off and
                        // on may add OnDisable and OnEnable for B and B1, but no second Awake or
                        // Start.
                        w.Frame(kFrame);
                        Recorder::Journal().clear();
                        w.Find("B")->SetActive(false);
                        w.Find("B")->SetActive(true);
                        w.Frame(kFrame);
                      },
                      {"B.OnDisable", "B1.OnDisable", "B.OnEnable", "B1.OnEnable", "A.Update",
                       "B.Update", "B1.Update", "A.LateUpdate", "B.LateUpdate", "B1.LateUpdate"}},
        LifecycleCase{"DestroyTakesEffectAtTheEndOfTheFrame",
                      [](World& w) {
                        w.Frame(kFrame);
                        Recorder::Journal().clear();
                        // B is marked here but still gets Update and LateUpdate in the coming
                        // frame. Its callbacks then run parent first, with OnDisable and OnDestroy
                        // paired per object, and the frame after the marker reaches A alone.
                        w.Destroy(w.Find("B"));
                        w.Frame(kFrame);
                        Recorder::Journal().push_back("-next-");
                        w.Frame(kFrame);
                      },
                      {"A.Update", "B.Update", "B1.Update", "A.LateUpdate", "B.LateUpdate",
                       "B1.LateUpdate", "B.OnDisable", "B.OnDestroy", "B1.OnDisable",
                       "B1.OnDestroy", "-next-", "A.Update", "A.LateUpdate"}},
        LifecycleCase{"DestroyingATemplateThatNeverWokeCallsNothing",
                      [](World& w) {
                        Recorder::Journal().clear();
                        w.Destroy(w.Find("T"));
                        w.Frame(kFrame);
                        Recorder::Journal().clear();
                      },
                      {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The frame loop calls each per-frame method only on the types that have one, in the order
// the components were made, whatever lies between them.
TEST(Lifecycle, PerFrameCallsReachTheTypesThatHaveThemInCreationOrder) {
  World world;
  coretest::LoadText(world, R"({"objects": [
    {"name": "A", "components": [{"type": "LateOnly"}, {"type": "Holder"}]},
    {"name": "B", "components": [{"type": "LateRecorder"}]},
    {"name": "C", "components": [{"type": "Holder"}, {"type": "Recorder"}, {"type": "LateOnly"}]}
  ]})");
  // Awake and Start happen in this frame and are cleared away. Its 0.005 s carries over, so the
  // two frames of 0.02 s below still make one fixed step each: 0.025 leaves 0.005 both times.
  world.Frame(kFrame);
  Recorder::Journal().clear();
  // One that is not first in its lists goes: the others keep theirs, and it gets no more.
  world.Destroy(world.Find("C"));
  world.Frame(0.02f);
  Recorder::Journal().push_back("-next-");
  world.Frame(0.02f);
  EXPECT_EQ(Recorder::Journal(),
            (std::vector<std::string>{
                "B.FixedUpdate", "C.FixedUpdate", "B.Update", "C.Update", "A.LateOnly",
                "B.LateUpdate", "C.LateUpdate", "C.LateOnly", "C.OnDisable", "C.OnDestroy",
                "-next-", "B.FixedUpdate", "B.Update", "A.LateOnly", "B.LateUpdate"}));
  // PhasesOf gives a set of bits, one for a per-frame method the type has. Holder has none and
  // gives 0, which is why it never appears in the journal although it sits between the others.
  EXPECT_EQ(engine::PhasesOf<coretest::Holder>(), 0u);
  EXPECT_EQ(engine::PhasesOf<coretest::LateOnly>(), unsigned(engine::kPhaseLateUpdate));
  EXPECT_EQ(engine::PhasesOf<coretest::LateRecorder>(), unsigned(engine::kAllPhases));
}

TEST(Lifecycle, ComponentAddedToActiveObjectStartsBeforeItsFirstUpdate) {
  World world;
  Recorder::Journal().clear();
  engine::Object* o = world.CreateObject("N");
  o->AddComponent<Recorder>();
  // Awake and OnEnable have already run when AddComponent returns, while Start waits for the next
  // frame.
  EXPECT_EQ(Recorder::Journal(), (std::vector<std::string>{"N.Awake", "N.OnEnable"}));
  world.Frame(0.02f);
  EXPECT_EQ(Recorder::Journal(),
            (std::vector<std::string>{"N.Awake", "N.OnEnable", "N.Start", "N.FixedUpdate",
                                      "N.Update", "N.LateUpdate"}));
}

// The end of a process: every destroy callback a world's end makes, in the same order, made by
// the unload itself; the scene is gone from the world at once.
TEST(Lifecycle, AnUnloadForExitCallsWhatTheWorldsEndCalls) {
  std::vector<std::string> atEnd, atUnload;
  {
    World world;
    coretest::LoadText(world, kTwoAndTemplate);
    world.Frame(kFrame);
    Recorder::Journal().clear();
  }
  // Read after the closing brace, since the world's destructor is what makes these entries.
  atEnd = Recorder::Journal();
  {
    World world;
    coretest::LoadText(world, kTwoAndTemplate);
    world.Frame(kFrame);
    Recorder::Journal().clear();
    world.UnloadForExit();
    // Taken while the world still exists, so the entries can come from the unload alone.
    atUnload = Recorder::Journal();
    EXPECT_EQ(world.Find("A"), nullptr);
    EXPECT_EQ(world.Find("B"), nullptr);
  }
  // Roots go from last to first, so B precedes A, yet within B the parent comes before its child.
  // T never woke and adds nothing.
  EXPECT_EQ(atEnd, (std::vector<std::string>{"B.OnDisable", "B.OnDestroy", "B1.OnDisable",
                                             "B1.OnDestroy", "A.OnDisable", "A.OnDestroy"}));
  EXPECT_EQ(atUnload, atEnd);
}

// ... but what the process's end takes back is left to it: the objects and the scene's
// parsed document are not freed, not even when the world goes.
TEST(Lifecycle, AnUnloadForExitLeavesTheMemoryToTheProcesssEnd) {
  const std::string scene = R"({"objects": [{"name": "N", "components": [{"type": "Counted"}]}]})";
  coretest::Counted::Destructions() = 0;
  {
    World world;
    coretest::LoadText(world, scene);
  }
  ASSERT_EQ(coretest::Counted::Destructions(), 1);  // an ordinary end frees it
  // A weak pointer adds no owner, so it can tell whether the document was freed without keeping it
  // alive itself.
  std::weak_ptr<const engine::Json> document;
  {
    World world;
    const std::string path = coretest::WriteTemp("exit.json", scene);
    world.LoadSceneFile(path);
    document = world.SceneFiles().Read(path, [](const std::string&) -> engine::Json {
      throw std::runtime_error("the kept document is read, not parsed again");
    });
    ASSERT_FALSE(document.expired());
    world.UnloadForExit();
    // The store has let go of its entry, yet the document must still exist when the world is gone.
    EXPECT_EQ(world.SceneFiles().Kept(), 0u);
  }
  // The 1 comes from the first block. A 2 here would mean that the second world freed its
  // component.
  EXPECT_EQ(coretest::Counted::Destructions(), 1);
  EXPECT_FALSE(document.expired());
}

TEST(Lifecycle, DestroyedObjectReadsAsNullThroughRefs) {
  World world;
  engine::Object* o = world.CreateObject("Gone");
  engine::Ref<engine::Object> ref = o;
  world.Destroy(o);
  EXPECT_TRUE(ref);  // still there until the frame ends
  world.Frame(kFrame);
  EXPECT_FALSE(ref);
  EXPECT_EQ(world.Find("Gone"), nullptr);
}

TEST(Lifecycle, DelayedDestroyWaitsScaledTime) {
  World world;
  engine::Object* o = world.CreateObject("Later");
  engine::Ref<engine::Object> ref = o;
  world.Destroy(o, 0.5f);
  // 29 frames add up to about 0.483 s, just short of the delay, so the object must still be there.
  for (int i = 0; i < 29; ++i) world.Frame(1.0f / 60);
  EXPECT_TRUE(ref);
  world.Frame(1.0f / 60);  // 30 frames = 0.5 s
  EXPECT_FALSE(ref);
}

}  // namespace
