// Stored numbers read back in range, and the absent ones as the reader's own value.
// Sums of stored numbers stop at the ends of their range, also where 64 bits would overflow.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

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
  };
  for (const Case& c : {Case{"absent", false, 0, -1}, Case{"inside", true, 42, 42},
                        Case{"smallest", true, kMin, 0}, Case{"largest", true, kMax, 100},
                        Case{"zero", true, 0, 0}}) {
    engine::World world;
    if (c.stored) engine::StoreOf(world).SetInt("Key", c.value);
    EXPECT_EQ(game::ReadSaved(world, "Key", 0, 100, -1), c.expected) << c.name;
  }
}

}  // namespace
