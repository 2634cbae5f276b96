// Pacing windowed frames to the game's frame rate.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/FramePacing.h"

namespace {

struct ScheduleCase {
  const char* name;
  int target;                 // Time::targetFrameRate
  std::vector<double> ends;   // when each frame ended, seconds after the first started
  std::vector<double> dues;   // when the schedule has the next frame start, after each
};

class FrameScheduleCases : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(FrameScheduleCases, StartsEachFrameInItsSlot) {
  const double t0 = 1000.0;
  engine::FrameSchedule schedule(t0);
  const auto& c = GetParam();
  ASSERT_EQ(c.ends.size(), c.dues.size());
  for (size_t i = 0; i < c.ends.size(); ++i)
    EXPECT_NEAR(schedule.Next(t0 + c.ends[i], c.target) - t0, c.dues[i], 1e-9) << "frame " << i;
}

constexpr double k60 = 1.0 / 60;

INSTANTIATE_TEST_SUITE_P(
    Pace, FrameScheduleCases,
    ::testing::Values(
        // However long each frame took, frame k starts k periods after the first.
        ScheduleCase{"SlotsDoNotDriftWithTheFramesLength", 60,
                     {0.004, k60 + 0.012, 2 * k60 + 0.001, 3 * k60 + 0.0165},
                     {k60, 2 * k60, 3 * k60, 4 * k60}},
        ScheduleCase{"NoneAskedForMeansSixty", -1, {0.004, k60 + 0.004}, {k60, 2 * k60}},
        ScheduleCase{"ZeroMeansSixtyToo", 0, {0.0}, {k60}},
        ScheduleCase{"ThirtyWaitsLonger", 30, {0.01, 1.0 / 30 + 0.01}, {1.0 / 30, 2.0 / 30}},
        ScheduleCase{"OneASecond", 1, {0.25, 1.5}, {1, 2}},
        // A frame a little late: the next is due at once, and the one after is back in its
        // slot, so the rate holds.
        ScheduleCase{"ALateFrameIsMadeGoodByTheNext", 60,
                     {0.004, 2 * k60 + 0.005, 2 * k60 + 0.007},
                     {k60, 2 * k60, 3 * k60}},
        // Far behind (more than a whole period past the slot): a new schedule from the end of
        // the slow frame, not a burst of frames to catch up.
        ScheduleCase{"FarBehindStartsAfresh", 60, {0.004, 0.25, 0.26}, {k60, 0.25, 0.25 + k60}},
        // Up to a whole period past the slot still keeps to the schedule.
        ScheduleCase{"NearlyAPeriodLateKeepsTheSchedule", 60, {2 * k60 - 0.0005}, {k60}},
        ScheduleCase{"AWholePeriodLateStillKeepsIt", 1, {2.0}, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Zero and -1 both mean that no rate was asked for, and fall back to 60.
TEST(FramePacing, TheRateIsTheGamesOrSixty) {
  EXPECT_EQ(engine::PacedFrameRate(30), 30);
  EXPECT_EQ(engine::PacedFrameRate(-1), 60);
  EXPECT_EQ(engine::PacedFrameRate(0), 60);
}

TEST(FramePacing, AChangeOfRateCountsFromTheLastSlot) {
  engine::FrameSchedule schedule(0);
  EXPECT_NEAR(schedule.Next(0.001, 60), k60, 1e-12);
  EXPECT_NEAR(schedule.Next(k60 + 0.001, 30), k60 + 1.0 / 30, 1e-12);
}

}  // namespace
