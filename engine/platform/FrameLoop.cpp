#include "engine/platform/FrameLoop.h"

#include <chrono>
#include <thread>

#include "engine/platform/FramePacing.h"

namespace engine {

bool RunFrameLoop(FrameLoopCalls calls) {
  using Clock = std::chrono::steady_clock;
  for (;;) {
    const auto start = Clock::now();
    if (!calls.frame()) return true;
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    const double wait = FrameWaitSeconds(spent, calls.frameRate());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
}

}  // namespace engine
