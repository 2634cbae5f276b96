// A slowed moment: the scale for its span of real time, then 1; a pause during it is kept.
#include <gtest/gtest.h>

#include "engine/core/SlowMotion.h"
#include "engine/core/Time.h"

namespace {

void RealFrames(engine::SlowMotion& slow, engine::Time& time, int frames) {
  for (int i = 0; i < frames; ++i) {
    time.unscaledDeltaTime = 0.1f;
    slow.Update(time);
  }
}

TEST(SlowMotion, HoldsItsScaleForItsRealSecondsThenRestoresFullSpeed) {
  engine::Time time;
  engine::SlowMotion slow;
  slow.Begin(time, 0.25f, 0.45f);
  EXPECT_EQ(time.timeScale, 0.25f);
  RealFrames(slow, time, 4);
  EXPECT_EQ(time.timeScale, 0.25f);
  EXPECT_TRUE(slow.Active());
  RealFrames(slow, time, 1);
  EXPECT_EQ(time.timeScale, 1);
  EXPECT_FALSE(slow.Active());
}

TEST(SlowMotion, APauseDuringTheMomentIsNotUndoneAndEndingEarlyRestores) {
  engine::Time time;
  engine::SlowMotion slow;
  slow.Begin(time, 0.3f, 0.5f);
  time.timeScale = 0;  // paused
  RealFrames(slow, time, 10);
  EXPECT_EQ(time.timeScale, 0);
  slow.Begin(time, 0.3f, 5);
  slow.End(time);
  EXPECT_EQ(time.timeScale, 1);
  slow.Begin(time, 0.3f, 0);  // no span: no moment
  EXPECT_EQ(time.timeScale, 1);
  EXPECT_FALSE(slow.Active());
}

}  // namespace
