/*
 * Turns a requested rate into each frame's remaining sleep: at 50 per second, 5 ms spent leaves 15
 * ms.
 */
#include "engine/platform/FramePacing.h"

#include <algorithm>

namespace engine {

int PacedFrameRate(int targetFrameRate) {
  return targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate;
}

double FrameWaitSeconds(double spentSeconds, int targetFrameRate) {
  const double budget = 1.0 / PacedFrameRate(targetFrameRate);
  return std::max(budget - std::max(spentSeconds, 0.0), 0.0);
}

}  // namespace engine
