/*
 * Turns the world's device clock into 32-bit local-time stamps and keeps one of them in the save
 * store. Both new stamps and stored ones pass through the same clamp, so a number out of range
 * saturates instead of wrapping.
 */
#include "economy/TimeStamp.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "engine/core/ComponentType.h"
#include "engine/core/DeviceClock.h"
#include "engine/store/StoreSystem.h"

namespace game {

namespace {

// The local clock's offset from UTC at `when`, in seconds.
std::int64_t LocalOffset(std::int64_t when) {
  const std::time_t t = static_cast<std::time_t>(when);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

int ClampToStamp(std::int64_t seconds) {
  return static_cast<int>(std::clamp<std::int64_t>(seconds, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

// With the zone one hour ahead of UTC in 1970 and two hours ahead at `unixSeconds` = 1000, this
// gives 1000 + 7200 - 3600 = 4600.
int TimeStamp::StampOf(std::int64_t unixSeconds) {
  // Local now minus local 1970-01-01 00:00 UTC.
  return ClampToStamp(unixSeconds + LocalOffset(unixSeconds) - LocalOffset(0));
}

int TimeStamp::GetCurrentTimeStamp() const {
  return StampOf(engine::DeviceClockOf(GetWorld()).NowSeconds());
}

void TimeStamp::Record() {
  engine::StoreOf(GetWorld()).SetInt(kKey, GetCurrentTimeStamp());
}

int TimeStamp::GetRecordTimeStamp() {
  auto& store = engine::StoreOf(GetWorld());
  if (!store.HasKey(kKey)) Record();
  return ClampToStamp(store.GetInt(kKey));
}

int TimeStamp::ExportToTimeStampUnit(int timeStamp) const {
  // Integer division drops toward zero: in minutes 119 gives 1 and -59 gives 0.
  switch (unit) {
    case TimeUnit::SECOND:
      return timeStamp;
    case TimeUnit::MINUTE:
      return timeStamp / 60;
    case TimeUnit::HOUR:
      return timeStamp / 3600;
    case TimeUnit::DAY:
      return timeStamp / 86400;
  }
  return 0;
}

DASHPILE_COMPONENT(TimeStamp)

}  // namespace game
