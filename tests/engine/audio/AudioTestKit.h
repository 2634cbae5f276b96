/*
 * Supplies what the audio tests share: synthesised tones, an object carrying a source, a fixed
 * frame step, and a decoder that turns a WAV file back into samples. A typical test adds a source
 * to a world, starts it, advances the world frame by frame and then inspects either the source or
 * the written file. No helper here configures the output, so a test that wants a file selects that
 * output itself.
 */
#pragma once
// A world with a sound output, a source on an object, frames of 1/60 s, and a WAV reader.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "tests/support/TempDir.h"

namespace audiotest {

inline constexpr float kFrame = 1.0f / 60.0f;

inline std::string TempPath(const std::string& name) {
  return (testsupport::TempDir() / name).string();
}

// A plain sine with no fades, so its peak is exactly its volume.
inline std::shared_ptr<engine::AudioClip> Tone(float seconds, float volume = 0.8f) {
  return engine::AudioClip::Synthesize({{"synth", "tone"},
                                        {"seconds", seconds},
                                        {"frequency", 440},
                                        {"volume", volume},
                                        {"fade", 0}});
}

inline engine::AudioSource* AddSource(engine::World& world,
                                      std::shared_ptr<engine::AudioClip> clip = nullptr) {
  engine::Object* o = world.CreateObject("Speaker");
  auto* s = o->AddComponent<engine::AudioSource>();
  s->playOnAwake = false;
  s->clip = std::move(clip);
  return s;
}

inline void Frames(engine::World& world, int n) {
  for (int i = 0; i < n; ++i) world.Frame(kFrame);
}

// Frames run until the source falls silent (at most `limit`).
inline int FramesUntilSilent(engine::World& world, const engine::AudioSource& s, int limit = 600) {
  // The check follows each frame, so the result counts frames run: a source that never played
  // gives 1, not 0.
  for (int i = 1; i <= limit; ++i) {
    world.Frame(kFrame);
    if (!s.IsPlaying()) return i;
  }
  return -1;
}

// Stays invalid, with no samples and a reason in `problem`, unless ReadWav passes all its header
// checks.
struct Wav {
  bool valid = false;
  std::string problem;
  int channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;

  // Looks at the half-open range [from, to), cut to the samples present; an empty range gives 0.
  // Widening to int first keeps abs(-32768) representable.
  float Peak(size_t from = 0, size_t to = SIZE_MAX) const {
    int peak = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i)
      peak = std::max(peak, std::abs(int(samples[i])));
    return float(peak) / 32767.0f;
  }
};

inline uint32_t Le32(const unsigned char* p) {
  // The top byte is made unsigned before its shift, since a byte of 0x80 or more shifted by 24
  // would not fit a signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

// Reads a canonical 44-byte-header PCM file and checks that its sizes match the file.
inline Wav ReadWav(const std::string& path) {
  Wav w;
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  auto fail = [&](const char* why) {
    w.problem = why;
    return w;
  };
  if (bytes.size() < 44) return fail("shorter than a header");
  if (std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
      std::string(bytes.begin() + 8, bytes.begin() + 16) != "WAVEfmt " ||
      std::string(bytes.begin() + 36, bytes.begin() + 40) != "data")
    return fail("not a RIFF WAVE header");
  // The RIFF size leaves out its own first 8 bytes: a 144-byte file must say 136 here and 100 for
  // its data.
  if (Le32(&bytes[4]) != bytes.size() - 8) return fail("RIFF size does not match the file");
  const uint32_t dataBytes = Le32(&bytes[40]);
  if (dataBytes != bytes.size() - 44) return fail("data size does not match the file");
  if ((bytes[20] | (bytes[21] << 8)) != 1) return fail("not PCM");
  w.channels = bytes[22] | (bytes[23] << 8);
  w.rate = int(Le32(&bytes[24]));
  w.bits = bytes[34] | (bytes[35] << 8);
  w.samples.resize(dataBytes / 2);
  for (size_t i = 0; i < w.samples.size(); ++i)
    w.samples[i] = int16_t(bytes[44 + 2 * i] | (bytes[45 + 2 * i] << 8));
  w.valid = true;
  return w;
}

}  // namespace audiotest
