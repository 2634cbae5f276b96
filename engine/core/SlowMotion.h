#pragma once
// A moment of slowed time: the world's time scale is set to `scale` for a span of real
// seconds and then put back to 1. Whatever else sets the time scale meanwhile wins: a pause
// (time scale 0) that comes during the slow moment is not undone when the moment ends.
#include "engine/core/Time.h"

namespace engine {

class SlowMotion {
 public:
  // Slows time to `scale` for `realSeconds` of real time.
  void Begin(Time& time, float scale, float realSeconds);
  // Counts the frame's real time off; at the end of the span restores time scale 1.
  void Update(Time& time);
  // Ends the moment now (time scale 1 when it still holds the slowed scale).
  void End(Time& time);
  bool Active() const { return active_; }
  float Left() const { return left_; }

 private:
  bool active_ = false;
  float scale_ = 1;
  float left_ = 0;
};

}  // namespace engine
