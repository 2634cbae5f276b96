/*
 * Sets a world's time scale for a span counted in unscaled seconds, so the span still ends when
 * game time is stopped.
 */
#include "engine/core/SlowMotion.h"

namespace engine {

void SlowMotion::Begin(Time& time, float scale, float realSeconds) {
  // The negated comparisons refuse NaN too, which `realSeconds <= 0` would let through.
  if (!(realSeconds > 0) || !(scale >= 0)) return;
  active_ = true;
  scale_ = scale;
  left_ = realSeconds;
  time.timeScale = scale;
}

void SlowMotion::Update(Time& time) {
  if (!active_) return;
  left_ -= time.unscaledDeltaTime;
  if (left_ <= 0) End(time);
}

void SlowMotion::End(Time& time) {
  if (!active_) return;
  active_ = false;
  left_ = 0;
  if (time.timeScale == scale_) time.timeScale = 1;
}

}  // namespace engine
