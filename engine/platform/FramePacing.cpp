/*
 * Steps a stored due time forward one frame period per call.
 */
#include "engine/platform/FramePacing.h"

namespace engine {

int PacedFrameRate(int targetFrameRate) {
  return targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate;
}

double FrameSchedule::Next(double now, int targetFrameRate) {
  const double period = 1.0 / PacedFrameRate(targetFrameRate);
  due_ += period;
  // At rate 50, a due time of 1.02 stands at now 1.03 but not at 1.05.
  if (due_ + period < now) due_ = now;
  return due_;
}

}  // namespace engine
