#pragma once
// The recipes behind AudioClip descriptions (see AudioClip.h for the keys).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

namespace engine::synth {

struct Rendered {
  std::vector<int16_t> samples;
  int rate = 44100;
};

// A checked description, ready to be made into samples.
struct Prepared {
  int rate = 44100;
  size_t count = 0;                              // samples it will make
  std::function<std::vector<int16_t>()> render;  // makes them (costly)
};

// Both throw std::invalid_argument naming the key and the problem.
Prepared Prepare(const nlohmann::json& desc);
Rendered Render(const nlohmann::json& desc);

}  // namespace engine::synth
