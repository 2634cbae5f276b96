#pragma once
// Numbers read back from the save. The save is outside input: a hand-edited file, or one from
// another build, may hold any 64-bit value under any key. Every reader says what range its
// number can take; a value outside it is logged (once per key and value) and the nearest value
// inside is used, so no stored number can crash the game or wrap when it is narrowed or added to.
#include <cstdint>
#include <string_view>

namespace engine {
class World;
}  // namespace engine

namespace game {

// The stored value of `key` kept inside [lo, hi]; `absent` (not checked) when the key is absent.
std::int64_t ReadSaved(engine::World& world, std::string_view key, std::int64_t lo,
                       std::int64_t hi, std::int64_t absent);
// The same for a number the game holds as an int; lo and hi must fit an int.
int ReadSavedInt(engine::World& world, std::string_view key, int lo, int hi, int absent);

// a + b, saturated to [lo, hi]: gold and counters stop at their ends instead of wrapping.
std::int64_t AddWithin(std::int64_t a, std::int64_t b, std::int64_t lo, std::int64_t hi);

}  // namespace game
