// The shipped car holds a lane: one drag of about 60 px (on a 540 px screen) moves it one lane,
// it settles on that lane's centre within half a second of the finger stopping, stays there
// while the finger is held, and the same drag back brings it home.
#include <gtest/gtest.h>

#include "tests/support/LaneScenario.h"

namespace ls = lanescenario;

namespace {

struct LaneCase {
  const char* what;
  float startX;
  float pixels;
};

TEST(LaneFeel, OneDragMovesTheCarOneLaneAndTheSameDragBackReturnsIt) {
  const std::vector<float> times = {0.5f, 1.0f, 2.0f};
  const LaneCase cases[] = {{"right from an inner lane", -2, 60},
                            {"left from an inner lane", 2, -60},
                            {"right from the left lane", -6, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ls::Track track = ls::DragAndHold(c.startX, {c.pixels, -c.pixels}, times);
    EXPECT_NEAR(track.startX, c.startX, 0.3f) << "held its lane while gathering speed";
    const float target = c.startX + (c.pixels > 0 ? ls::kLaneWidth : -ls::kLaneWidth);
    for (size_t i = 0; i < times.size(); ++i) {
      EXPECT_NEAR(track.afterDrag[i], target, 0.3f) << times[i] << " s after the drag";
      EXPECT_NEAR(track.afterBack[i], c.startX, 0.3f) << times[i] << " s after the drag back";
    }
  }
}

TEST(LaneFeel, ALongDragCrossesLanesInProportion) {
  const ls::Track track = ls::DragAndHold(-6, {120, 0}, {1.0f});
  EXPECT_NEAR(track.afterDrag[0], -6 + 2 * ls::kLaneWidth, 0.5f);
}

}  // namespace
