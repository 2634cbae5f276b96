// Stored numbers read back in range, and the absent ones as the reader's own value.
// Sums of stored numbers stop at the ends of their range, also where 64 bits would overflow.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/StoreSystem.h"
#include "game/SavedNumber.h"

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(AddWithin, SaturatesAtTheRangeAndPast64Bits) {
  struct Case {
    std::int64_t a, b, lo, hi, sum;
  };
  for (const Case& c : {Case{5, 2, 0, 7, 7}, Case{5, 3, 0, 7, 7}, Case{5, -9, 0, 7, 0},
                        Case{3, 1, 0, 7, 4}, Case{kMax, 1, kMin, kMax, kMax},
                        Case{kMin, -1, kMin, kMax, kMin}, Case{kMax, kMax, 0, 10, 10},
                        Case{kMin, kMin, -10, 0, -10}}) {
    EXPECT_EQ(game::AddWithin(c.a, c.b, c.lo, c.hi), c.sum) << c.a << " + " << c.b;
  }
}

TEST(ReadSaved, AnAbsentKeyGivesTheReadersValueAndAStoredOneIsKeptInRange) {
  struct Case {
    const char* name;
    bool stored;
    std::int64_t value, expected;
    bool logged;  // out of range: one line names the key and the value
  };
  for (const Case& c :
       {Case{"absent", false, 0, -1, false}, Case{"inside", true, 42, 42, false},
        Case{"smallest", true, kMin, 0, true}, Case{"largest", true, kMax, 100, true},
        Case{"lowest", true, 0, 0, false}, Case{"highest", true, 100, 100, false}}) {
    engine::World world;
    if (c.stored) engine::StoreOf(world).SetInt("Key", c.value);
    engine::LogCapture log;
    EXPECT_EQ(game::ReadSaved(world, "Key", 0, 100, -1), c.expected) << c.name;
    EXPECT_EQ(log.Contains("'Key' holds"), c.logged) << c.name;
  }
}

}  // namespace
