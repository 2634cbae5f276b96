/*
 * Computes the game's date from a base, either the system clock or a set date plus the real time
 * since, and adds the input's clock advance on top.
 */
#include "engine/core/DeviceClock.h"

namespace engine {

double DeviceClock::BaseSeconds() const {
  if (set_) return double(setTo_) + (world_.GetTime().realtimeSinceStartup - realtimeAtSet_);
  using Seconds = std::chrono::duration<double>;
  return std::chrono::duration_cast<Seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

DeviceClock::TimePoint DeviceClock::Now() const {
  // Only the advance since Set counts: with 100 at Set and 160 now, 60 seconds are added. Without
  // Set, the whole advance counts.
  const double seconds = BaseSeconds() + world_.GetInput().ClockAdvance() - advanceAtSet_;
  return TimePoint(
      std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds)));
}

std::int64_t DeviceClock::NowSeconds() const {
  // Floor differs from a plain cast before 1970: -0.5 gives -1, not 0.
  return std::chrono::floor<std::chrono::seconds>(Now().time_since_epoch()).count();
}

void DeviceClock::Set(std::int64_t epochSeconds) {
  set_ = true;
  setTo_ = epochSeconds;
  realtimeAtSet_ = world_.GetTime().realtimeSinceStartup;
  // An advance fed before the clock was set is part of the date it was set to.
  advanceAtSet_ = world_.GetInput().ClockAdvance();
}

DeviceClock& DeviceClockOf(World& world) {
  return world.GetSystem<DeviceClock>();
}

}  // namespace engine
