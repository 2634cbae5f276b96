#include "engine/platform/FrameLoop.h"

#include <chrono>
#include <thread>

#include "engine/platform/FramePacing.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// A sleep may wake this much after the time asked for on a busy machine; the rest of the
// wait is spent yielding the processor, so the frame starts on time.
constexpr auto kWakeMargin = std::chrono::microseconds(1500);

double Now() {
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void WaitUntil(double due) {
  const Clock::time_point until{std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(due))};
  if (until - Clock::now() > kWakeMargin) std::this_thread::sleep_until(until - kWakeMargin);
  while (Clock::now() < until) std::this_thread::yield();
}

}  // namespace

bool RunFrameLoop(FrameLoopCalls calls) {
  FrameSchedule schedule(Now());
  for (;;) {
    if (!calls.frame()) return true;
    WaitUntil(schedule.Next(Now(), calls.frameRate()));
  }
}

}  // namespace engine
