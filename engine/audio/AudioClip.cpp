/*
 * Sets up a clip cheaply and puts off its samples until they are wanted. Synthesize checks the
 * recipe and keeps its rate, sample count, cache key and render function; the first Samples() call
 * runs Make(), which loads from the disk cache or else renders and saves. FromSamples fills the
 * samples directly and sets no render function, so Make() leaves them as they are.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "engine/audio/ClipCache.h"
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
  synth::Prepared recipe = synth::Prepare(desc);
  auto clip = std::make_shared<AudioClip>();
  if (desc.contains("name") && desc["name"].is_string())
    clip->name = desc["name"].get<std::string>();
  clip->rate_ = recipe.rate;
  clip->count_ = recipe.count;
  clip->render_ = std::move(recipe.render);
  clip->cacheKey_ = clipcache::KeyOf(desc);
  return clip;
}

const std::vector<int16_t>& AudioClip::Samples() const {
  // If rendering throws, call_once leaves the flag unset and render_ is still in place, so the
  // next call tries again.
  std::call_once(made_, [this] { Make(); });
  return samples_;
}

void AudioClip::Make() const {
  if (!render_) return;  // made from samples
  if (auto cached = clipcache::Load(cacheKey_, rate_, count_)) {
    samples_ = std::move(*cached);
    fromCache_ = true;
  } else {
    samples_ = render_();
    clipcache::Save(cacheKey_, rate_, samples_);
  }
  render_ = nullptr;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> samples, int rate,
                                                  std::string name) {
  if (rate <= 0) throw std::invalid_argument("a sound clip needs a positive sample rate");
  auto clip = std::make_shared<AudioClip>();
  clip->samples_ = std::move(samples);
  clip->count_ = clip->samples_.size();
  clip->rate_ = rate;
  clip->name = std::move(name);
  return clip;
}

float AudioClip::Peak() const {
  int peak = 0;
  // Goes through Samples(), so asking for the peak can trigger the load or the synthesis.
  for (int16_t s : Samples()) peak = std::max(peak, std::abs(int(s)));
  return float(peak) / 32767.0f;
}

}  // namespace engine
