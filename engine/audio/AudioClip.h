#pragma once
// A sound: mono 16-bit samples, synthesised from a recipe, so the repository holds no audio
// files. Loading checks the recipe and knows the clip's length; the samples are made when
// first asked for (playing on a real output, or ahead of time off the main thread), taken from
// the disk cache (ClipCache.h) when it holds them, and never on a silent output. Scene files
// declare clips under "assets": {"clips": {"<name>": {...}}}:
//
//   {"synth": "engine", "seconds": 1, "frequency": 55, "volume": 0.8}
//
// Keys every recipe takes: "synth" (required), "seconds" (0 < s <= 30), "frequency" (Hz,
// below half the rate), "volume" (peak level 0..1, default 0.8), "rate" (44100, the default,
// or 22050), "seed" (whole number; noisy recipes are deterministic for it).
// Recipes and their own keys:
//   "engine"  low harmonic-rich hum that loops without a seam and pitches well (55 Hz, 1 s)
//   "skid"    resonant filtered noise loop, the squeal of sliding tyres (1100 Hz, 1 s)
//   "crash"   noise burst with a thump, decaying (0.8 s; frequency = the thump, 70 Hz)
//   "coin"    two bright chime tones, the second a fourth above (988 Hz, 0.45 s)
//   "boost"   rising sweep with a whoosh ("frequency" 180 Hz up to "to", 1400 Hz; 0.7 s)
//   "cry"     a voiced "ah" that rises and falls; "voice": "male" (140 Hz) or "female"
//             (290 Hz, brighter formants); 0.7 s
//   "jingle"  a few plucked notes; "notes": semitones above "frequency" (523.25 Hz),
//             default [0, 4, 7, 12]; 1 s
//   "tone"    a sine; "fade" seconds of fade in and out (default 0.005; 0 for none)
//   "noise"   white noise
//   "music"   a loop of bars for background music, one chord a bar: a pad, a bass on the
//             beats, an arpeggio in eighths and a light beat. "chords": semitones above
//             "frequency" (130.81 Hz) per bar, default [[0, 4, 7], [9, 12, 16], [5, 9, 12],
//             [7, 11, 14]]; "tempo" beats a minute (40..240, 112); "drums" and "arpeggio"
//             their levels (0..1; 0.5, 0.6). Its length is its bars, so "seconds" is not
//             taken; "rate": 22050 halves its size
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Object.h"  // complete before the field list

namespace engine {

class AudioClip : public Asset {
 public:
  static constexpr const char* kAssetKind = "clips";
  static constexpr int kDefaultRate = 44100;

  // Scene loading: a bad description fails naming the key and the problem.
  static std::shared_ptr<AudioClip> FromJson(const Json& desc, LoadContext& ctx);
  // The same recipes outside a scene; throws std::invalid_argument on a bad description.
  static std::shared_ptr<AudioClip> Synthesize(const Json& desc);
  static std::shared_ptr<AudioClip> FromSamples(std::vector<int16_t> samples, int rate,
                                                std::string name = "");

  // Makes the samples on first use (any thread; a second caller waits for the first).
  const std::vector<int16_t>& Samples() const;
  size_t SampleCount() const { return count_; }
  int Rate() const { return rate_; }
  // Seconds at pitch 1.
  float Length() const { return rate_ > 0 ? float(count_) / float(rate_) : 0.0f; }
  // Largest sample magnitude, 0..1.
  float Peak() const;
  // Whether the samples came from the disk cache rather than from synthesis.
  bool FromCache() const { return fromCache_; }

 private:
  void Make() const;

  mutable std::once_flag made_;
  mutable std::vector<int16_t> samples_;
  mutable std::function<std::vector<int16_t>()> render_;  // until the samples are made
  mutable bool fromCache_ = false;
  std::string cacheKey_;
  size_t count_ = 0;
  int rate_ = kDefaultRate;
};

}  // namespace engine
