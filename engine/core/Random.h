#pragma once
// The game's one random generator. Deterministic for a seed on every platform
// (own generator and own mapping to ranges, no std distributions).
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(int seed = 0) { Seed(seed); }

  void Seed(int seed);
  // Whole number in [a, b); returns a when b <= a.
  int Range(int a, int b);
  // Float in [a, b]; either end may come out.
  float Range(float a, float b);
  // Float in [0, 1].
  float Value();

 private:
  uint64_t Next();
  uint64_t state_[2];
};

}  // namespace engine
