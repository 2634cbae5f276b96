// The desktop frame loop runs the frames here, one after another, until one says to stop,
// asking the game's frame rate after each, and then tells its caller it has ended.
#include <gtest/gtest.h>

#include "engine/platform/FrameLoop.h"

namespace {

TEST(FrameLoop, RunsFramesUntilOneSaysStopThenReturnsEnded) {
  int frames = 0, rateAsked = 0;
  const bool ended = engine::RunFrameLoop({
      [&] { return ++frames < 3; },
      [&] {
        ++rateAsked;
        return 1000;  // a short pause between frames
      },
  });
  EXPECT_TRUE(ended);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(rateAsked, 2);  // the stopping frame is not paced
}

}  // namespace
