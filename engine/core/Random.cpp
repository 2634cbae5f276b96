/*
 * Spreads an int seed over two 64-bit words that Next steps forward. Both kinds of range and Value
 * draw from that one state, so the order of calls decides the results.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(int seed) {
  uint64_t x = static_cast<uint64_t>(static_cast<int64_t>(seed));
  state_[0] = SplitMix(x);
  state_[1] = SplitMix(x);
}

// xorshift128+
uint64_t Random::Next() {
  uint64_t s1 = state_[0];
  const uint64_t s0 = state_[1];
  state_[0] = s0;
  s1 ^= s1 << 23;
  state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return state_[1] + s0;
}

int Random::Range(int a, int b) {
  // Nothing is drawn here, so an empty range leaves the sequence where it was.
  if (b <= a) return a;
  // Widened first, because b - a can overflow an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  return static_cast<int>(a + static_cast<int64_t>(Next() % span));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
  return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float Random::Range(float a, float b) {
  return a + (b - a) * Value();
}

}  // namespace engine
