#include "game/SavedNumber.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Quote.h"
#include "engine/store/StoreSystem.h"

namespace game {

namespace {

// Labels and prices reread the save every frame: a bad value is worth one line, not sixty a
// second.
bool FirstReport(std::string_view key, std::int64_t value) {
  static std::mutex lock;
  static std::set<std::pair<std::string, std::int64_t>, std::less<>> reported;
  std::lock_guard hold(lock);
  return reported.emplace(std::string(key), value).second;
}

}  // namespace

std::int64_t ReadSaved(engine::World& world, std::string_view key, std::int64_t lo,
                       std::int64_t hi, std::int64_t absent) {
  engine::Store& store = engine::StoreOf(world);
  // Labels read their numbers every frame: one look-up, and a second one only for the one
  // value that could also mean "absent".
  constexpr std::int64_t kUnlikely = std::numeric_limits<std::int64_t>::min();
  const std::int64_t value = store.GetInt(key, kUnlikely);
  if (value == kUnlikely && !store.HasKey(key)) return absent;
  if (value >= lo && value <= hi) return value;
  const std::int64_t nearest = std::clamp(value, lo, hi);
  if (FirstReport(key, value))
    engine::LogLine("store: ", engine::Quote(std::string(key)), " holds ", value,
                    ", outside its range ", lo, " to ", hi, "; playing with ", nearest);
  return nearest;
}

int ReadSavedInt(engine::World& world, std::string_view key, int lo, int hi, int absent) {
  return static_cast<int>(ReadSaved(world, key, lo, hi, absent));
}

std::int64_t AddWithin(std::int64_t a, std::int64_t b, std::int64_t lo, std::int64_t hi) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) sum = b > 0 ? hi : lo;
  return std::clamp(sum, lo, hi);
}

}  // namespace game
