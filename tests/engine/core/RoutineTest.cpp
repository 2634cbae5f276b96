// Routines and delayed calls: frame waits, scaled and real waits, nesting, stopping.
#include <gtest/gtest.h>

#include "CoreTestComponents.h"
#include "engine/core/World.h"

using engine::NextFrame;
using engine::Routine;
using engine::WaitRealSeconds;
using engine::WaitSeconds;
using engine::World;

namespace {

// Drives coroutine routines and delayed calls through hand-stepped frames, so timing depends on
// the dt passed in and not on a clock. The fixture gives each test a fresh world with one object
// and a Recorder that starts the routines. Routines write to a log or counter held by reference,
// which the tests compare after a chosen number of frames. A routine runs at once up to its first
// wait, and later parts run inside world.Frame.
struct RoutineFixture : ::testing::Test {
  RoutineFixture() {
    obj = world.CreateObject("R");
    owner = obj->AddComponent<coretest::Recorder>();
  }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) world.Frame(dt);
  }
  World world;
  engine::Object* obj;
  coretest::Recorder* owner;
  std::vector<std::string> log;
};

// Holds the log by reference, so the log must outlive each resumption of the coroutine.
Routine Steps(std::vector<std::string>& log) {
  log.push_back("a");
  co_await NextFrame{};
  log.push_back("b");
  co_await NextFrame{};
  log.push_back("c");
}

TEST_F(RoutineFixture, RunsToFirstWaitThenOnceAFrame) {
  auto h = owner->StartRoutine(Steps(log));
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(h.Running());
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(h.Running());
}

Routine Sleeper(std::vector<std::string>& log, float s) {
  co_await WaitSeconds{s};
  log.push_back("woke");
}

// Scaled time reaches 0.2 s, stays there for ten frames at scale 0, then passes 0.25 s with one
// more frame. The wait is paused and not restarted.
TEST_F(RoutineFixture, ScaledWaitsStandStillAtTimeScaleZero) {
  owner->StartRoutine(Sleeper(log, 0.25f));
  Frames(2);  // 0.2 s
  EXPECT_TRUE(log.empty());
  world.GetTime().timeScale = 0;
  Frames(10);
  EXPECT_TRUE(log.empty());
  world.GetTime().timeScale = 1;
  Frames(1);  // 0.3 s
  EXPECT_EQ(log.size(), 1u);
}

Routine RealSleeper(std::vector<std::string>& log) {
  co_await WaitRealSeconds{0.25f};
  log.push_back("woke");
}

// The same 0.25 s passes on the third 0.1 s frame although scaled time never moves.
TEST_F(RoutineFixture, RealWaitsRunAtTimeScaleZero) {
  world.GetTime().timeScale = 0;
  owner->StartRoutine(RealSleeper(log));
  Frames(2);
  EXPECT_TRUE(log.empty());
  Frames(1);
  EXPECT_EQ(log.size(), 1u);
}

Routine Child(std::vector<std::string>& log) {
  log.push_back("child");
  co_await NextFrame{};
  log.push_back("child done");
}

Routine Parent(engine::Component& c, std::vector<std::string>& log) {
  co_await c.StartRoutine(Child(log));
  log.push_back("parent after child");  // same frame as the child's end
}

// The child runs to its own wait inside the parent's StartRoutine call, which is why "child" is
// logged before any frame.
TEST_F(RoutineFixture, WaitingForAnotherRoutineGoesOnWhenItEnds) {
  owner->StartRoutine(Parent(*owner, log));
  EXPECT_EQ(log, (std::vector<std::string>{"child"}));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"child", "child done", "parent after child"}));
}

Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame{};
  }
}

TEST_F(RoutineFixture, DeactivationStopsRoutinesForGood) {
  int ticks = 0;
  owner->StartRoutine(Forever(ticks));
  Frames(2);
  // One tick comes from the start itself and two from the frames.
  EXPECT_EQ(ticks, 3);
  obj->SetActive(false);
  Frames(2);
  obj->SetActive(true);
  Frames(2);
  EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineFixture, RoutinesCannotStartOnInactiveObjects) {
  int ticks = 0;
  obj->SetActive(false);
  auto h = owner->StartRoutine(Forever(ticks));
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(ticks, 0);
}

Routine SelfStopping(engine::Object& o, int& ticks) {
  ++ticks;
  co_await NextFrame{};
  o.SetActive(false);  // stops this very routine
  ++ticks;
  co_await NextFrame{};
  ++ticks;
}

// The routine is cut off at its next wait, not in the middle of SetActive: the second increment
// still runs, the third never does.
TEST_F(RoutineFixture, ARoutineMayDeactivateItsOwnObject) {
  int ticks = 0;
  owner->StartRoutine(SelfStopping(*obj, ticks));
  Frames(3);
  EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineFixture, DelayedCallsWaitScaledTimeAndEndWithTheirComponent) {
  int calls = 0;
  owner->Invoke(0.25f, [&] { ++calls; });
  Frames(2);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);

  owner->Invoke(0.15f, [&] { ++calls; });  // due after the frame that destroys it
  world.Destroy(obj);
  Frames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineFixture, DelayedCallByMethodName) {
  owner->Invoke("Bump", 0.1f);
  Frames(1);
  EXPECT_EQ(owner->counter, 1);
}

}  // namespace
