#pragma once
// The recipes behind AudioClip descriptions (see AudioClip.h for the keys).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace engine::synth {

struct Rendered {
  std::vector<int16_t> samples;
  int rate = 44100;
};

// Throws std::invalid_argument naming the key and the problem.
Rendered Render(const nlohmann::json& desc);

}  // namespace engine::synth
