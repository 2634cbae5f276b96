// Fixed steps per frame, the clock, the shared random generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CoreTestComponents.h"
#include "engine/core/World.h"

namespace {

// One row of the table: the frame time and time scale stay the same for the whole run, and the
// length of stepsPerFrame sets how many frames are run.
struct StepCase {
  float frameTime;
  float timeScale;
  std::vector<int> stepsPerFrame;
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, CountPerFrame) {
  engine::World world;
  world.CreateObject("C")->AddComponent<coretest::Recorder>();
  world.GetTime().timeScale = GetParam().timeScale;
  std::vector<int> seen;
  for (size_t i = 0; i < GetParam().stepsPerFrame.size(); ++i) {
    coretest::Recorder::Journal().clear();
    world.Frame(GetParam().frameTime);
    int steps = 0;
    // The comparison adds 0 or 1. Because the journal is emptied before the frame, the sum covers
    // this frame alone.
    for (auto& e : coretest::Recorder::Journal()) steps += e == "C.FixedUpdate";
    seen.push_back(steps);
    EXPECT_EQ(world.StepsThisFrame(), steps) << "frame " << i;
  }
  EXPECT_EQ(seen, GetParam().stepsPerFrame);
}

// The counts follow from a 0.02 s step whose unused time carries over. Frames of 0.05 s run 2
// steps and keep 0.01, so the next has 0.06 and runs 3. At 1/60 s the sixth frame lands exactly on
// 0.02, so rounding must not lose that step. A 1 s frame is cut to 0.333: 16 steps leave 0.013,
// then 17.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedSteps,
    ::testing::Values(StepCase{0.02f, 1, {1, 1, 1, 1}},
                      StepCase{1.0f / 60.0f, 1, {0, 1, 1, 1, 1, 1, 0}},
                      StepCase{0.05f, 1, {2, 3, 2, 3}}, StepCase{0.01f, 1, {0, 1, 0, 1}},
                      StepCase{1.0f, 1, {16, 17, 17}},  // at most 1/3 s counts per frame
                      StepCase{0.02f, 0.5f, {0, 1, 0, 1}}, StepCase{0.02f, 0, {0, 0, 0}}));

TEST(Clock, ScaledAndRealTimeAdvanceAsTheyShould) {
  engine::World world;
  world.GetTime().timeScale = 0.5f;
  for (int i = 0; i < 10; ++i) world.Frame(0.1f);
  const engine::Time& t = world.GetTime();
  EXPECT_NEAR(t.time, 0.5, 1e-6);
  EXPECT_NEAR(t.realtimeSinceStartup, 1.0, 1e-6);
  EXPECT_NEAR(t.deltaTime, 0.05, 1e-6);
  EXPECT_NEAR(t.unscaledDeltaTime, 0.1, 1e-6);
  EXPECT_EQ(t.frameCount, 10);
}

TEST(SharedRandom, IntegerRangeExcludesTheTopAndFloatsMayHitBothEnds) {
  engine::Random r(3);
  std::set<int> ints;
  float lowest = 1, highest = 0;
  // The seed is fixed, so a run repeats exactly. About 100 of the floats should fall within 0.001
  // of either end.
  for (int i = 0; i < 100000; ++i) {
    int v = r.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    ints.insert(v);
    float f = r.Range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    lowest = std::min(lowest, f);
    highest = std::max(highest, f);
  }
  EXPECT_EQ(ints.size(), 5u);
  // Equal bounds leave no value below the top; the bound itself comes back.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
}

TEST(SharedRandom, SameSeedSameSequenceAndSeedsDiffer) {
  engine::Random a(42), b(42), c(43);
  std::vector<int> sa, sb, sc;
  for (int i = 0; i < 50; ++i) {
    sa.push_back(a.Range(0, 1000));
    sb.push_back(b.Range(0, 1000));
    sc.push_back(c.Range(0, 1000));
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
  // Seeding again after 50 draws must return to the first value, with nothing left of the old
  // state.
  a.Seed(42);
  EXPECT_EQ(a.Range(0, 1000), sa[0]);
}

}  // namespace
