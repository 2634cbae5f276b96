#pragma once
// The device's date and time as the game reads it. By default it is the system clock. A run
// may set it to a date (the --clock option): from then on it moves with the world's real time
// since start, so a headless run, whose frames last a fixed time, sees the same dates on every
// run. An input source may move it forward as if the game had been in the background that
// long (Input::AdvanceClock): whatever the clock reads, it reads that much later.
#include <chrono>
#include <cstdint>

#include "engine/core/World.h"

namespace engine {

class DeviceClock : public WorldSystem {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  explicit DeviceClock(World& world) : world_(world) {}

  TimePoint Now() const;
  // Whole seconds since 1970-01-01 00:00 UTC (rounded down).
  std::int64_t NowSeconds() const;
  // The clock reads `epochSeconds` now and runs on from there with the world's real time.
  void Set(std::int64_t epochSeconds);
  bool IsSet() const { return set_; }

  // The dates --clock accepts: those whose seconds since 1970 fit a signed 32-bit number,
  // the range of the game's stored time stamps.
  static constexpr std::int64_t kMinSeconds = 0;
  static constexpr std::int64_t kMaxSeconds = 2147483647;

 private:
  // Seconds since 1970 the clock reads now, before the input's advance.
  double BaseSeconds() const;

  World& world_;
  bool set_ = false;
  std::int64_t setTo_ = 0;
  double realtimeAtSet_ = 0;
  double advanceAtSet_ = 0;
};

DeviceClock& DeviceClockOf(World& world);

}  // namespace engine
