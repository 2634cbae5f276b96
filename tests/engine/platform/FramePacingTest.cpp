// Pacing windowed frames to the game's frame rate.
#include <gtest/gtest.h>

#include "engine/platform/FramePacing.h"

namespace {

struct PaceCase {
  const char* name;
  double spent;  // seconds the frame took
  int target;    // Time::targetFrameRate
  double wait;   // seconds to sleep after it
};

class FramePacing : public ::testing::TestWithParam<PaceCase> {};

// A frame's share is one second divided by the rate, and the wait is what remains of it. At 60 a
// frame that took 0.004 waits 0.01667 - 0.004, about 0.01267 seconds.
TEST_P(FramePacing, SleepsOffWhatIsLeftOfTheFramesShare) {
  EXPECT_NEAR(engine::FrameWaitSeconds(GetParam().spent, GetParam().target), GetParam().wait,
              1e-12);
}

// The wait never drops below zero for a slow frame, and a negative time spent counts as zero, so
// it can't stretch the wait beyond one share.
INSTANTIATE_TEST_SUITE_P(
    Pace, FramePacing,
    ::testing::Values(PaceCase{"QuickFrameAtSixty", 0.004, 60, 1.0 / 60 - 0.004},
                      PaceCase{"NoneAskedForMeansSixty", 0.004, -1, 1.0 / 60 - 0.004},
                      PaceCase{"ZeroMeansSixtyToo", 0.0, 0, 1.0 / 60},
                      PaceCase{"ThirtyWaitsLonger", 0.01, 30, 1.0 / 30 - 0.01},
                      PaceCase{"HundredTwenty", 0.001, 120, 1.0 / 120 - 0.001},
                      PaceCase{"OneASecond", 0.25, 1, 0.75},
                      PaceCase{"ASlowFrameDoesNotWait", 0.05, 60, 0},
                      PaceCase{"AFrameOfExactlyItsShare", 1.0 / 60, 60, 0},
                      PaceCase{"ClockGoingBackIsNoFrame", -0.5, 60, 1.0 / 60}),
    [](const auto& info) { return std::string(info.param.name); });

// Zero and -1 both mean that no rate was asked for, and fall back to 60.
TEST(FramePacing, TheRateIsTheGamesOrSixty) {
  EXPECT_EQ(engine::PacedFrameRate(30), 30);
  EXPECT_EQ(engine::PacedFrameRate(-1), 60);
  EXPECT_EQ(engine::PacedFrameRate(0), 60);
}

}  // namespace
