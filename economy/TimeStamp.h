#pragma once
// The device clock as whole-second time stamps: seconds from 1970-01-01 00:00 to now, both
// read as local clock times (the usual Unix time whenever the local offset from UTC is the same
// now as it was then). It records a stamp in the save store under "TimeStamp" and turns stamps
// into coarser units. Stamps are signed 32-bit numbers, as the store has always held them.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"

namespace game {

class TimeStamp : public engine::Component {
 public:
  enum class TimeUnit { SECOND = 0, MINUTE = 1, HOUR = 2, DAY = 3 };

  TimeUnit unit = TimeUnit::MINUTE;

  int GetCurrentTimeStamp() const;
  // Stores the stamp of now under "TimeStamp".
  void Record();
  // The stored stamp; a store without one first records now.
  int GetRecordTimeStamp();
  // `timeStamp` in whole `unit`s, the remainder dropped.
  int ExportToTimeStampUnit(int timeStamp) const;
  int GetCurrentTimeStampUnit() const { return ExportToTimeStampUnit(GetCurrentTimeStamp()); }
  int GetRecordTimeStampUnit() { return ExportToTimeStampUnit(GetRecordTimeStamp()); }

  // The stamp of `unixSeconds` (seconds since 1970-01-01 00:00 UTC) on this device's clock.
  static int StampOf(std::int64_t unixSeconds);

  static constexpr const char* kKey = "TimeStamp";

  static void Fields(engine::FieldList<TimeStamp>& f) { f.Add("unit", &TimeStamp::unit); }
};

}  // namespace game

template <>
inline constexpr int engine::kEnumCount<game::TimeStamp::TimeUnit> = 4;
