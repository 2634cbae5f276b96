// The device clock: the system clock until a run sets it, then the set date moving on with the
// world's real time, and the input's steps forward (or back) on top of either.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/DeviceClock.h"
#include "engine/core/World.h"

namespace {

std::int64_t SystemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

TEST(DeviceClock, ReadsTheSystemClockUntilItIsSet) {
  engine::World world;
  engine::DeviceClock& clock = engine::DeviceClockOf(world);
  EXPECT_FALSE(clock.IsSet());
  EXPECT_NEAR(double(clock.NowSeconds()), double(SystemSeconds()), 2);
  world.GetInput().AdvanceClock(3600);
  EXPECT_NEAR(double(clock.NowSeconds()), double(SystemSeconds() + 3600), 2);
}

TEST(DeviceClock, ASetClockRunsOnWithTheFramesRealTimeAndTheInputsSteps) {
  engine::World world;
  world.GetInput().AdvanceClock(50);  // before the clock is set: part of the date set
  world.Frame(0.5f);
  engine::DeviceClock& clock = engine::DeviceClockOf(world);
  clock.Set(1700000000);
  EXPECT_TRUE(clock.IsSet());
  EXPECT_EQ(clock.NowSeconds(), 1700000000);
  world.GetTime().timeScale = 0;  // real time runs on in a pause
  world.Frame(0.75f);
  EXPECT_EQ(clock.NowSeconds(), 1700000000) << "0.75 s: whole seconds, rounded down";
  world.Frame(0.75f);
  EXPECT_EQ(clock.NowSeconds(), 1700000001);
  world.GetInput().AdvanceClock(1200);
  EXPECT_EQ(clock.NowSeconds(), 1700001201);
  world.GetInput().AdvanceClock(-1300.5);
  EXPECT_EQ(clock.NowSeconds(), 1699999901);
  const auto now = std::chrono::system_clock::to_time_t(clock.Now());
  EXPECT_EQ(now, 1699999901);
}

}  // namespace
