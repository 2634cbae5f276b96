#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "engine/audio/ClipSynth.h"

namespace engine {

DASHPILE_ASSET(AudioClip)

std::shared_ptr<AudioClip> AudioClip::FromJson(const Json& desc, LoadContext& ctx) {
  try {
    return Synthesize(desc);
  } catch (const std::invalid_argument& e) {
    ctx.Fail(std::string("sound clip: ") + e.what());
  }
}

std::shared_ptr<AudioClip> AudioClip::Synthesize(const Json& desc) {
  synth::Rendered r = synth::Render(desc);
  std::string name;
  if (desc.contains("name") && desc["name"].is_string()) name = desc["name"].get<std::string>();
  return FromSamples(std::move(r.samples), r.rate, std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> samples, int rate,
                                                  std::string name) {
  if (rate <= 0) throw std::invalid_argument("a sound clip needs a positive sample rate");
  auto clip = std::make_shared<AudioClip>();
  clip->samples_ = std::move(samples);
  clip->rate_ = rate;
  clip->name = std::move(name);
  return clip;
}

float AudioClip::Peak() const {
  int peak = 0;
  for (int16_t s : samples_) peak = std::max(peak, std::abs(int(s)));
  return float(peak) / 32767.0f;
}

}  // namespace engine
