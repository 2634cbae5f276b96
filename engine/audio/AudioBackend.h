#pragma once
// What the audio system asks of a sound output. A voice is one sounding clip; the system
// gives each source one voice for its clip and one per one-shot. Every output keeps time,
// so a voice that is not looping ends on its own in each of them.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // A fresh voice, or -1 when the output can sound no more at once.
  virtual int NewVoice() = 0;
  virtual void FreeVoice(int voice) = 0;
  // Plays `clip` from its beginning. The caller keeps the clip alive until the voice is
  // freed or started again.
  virtual void Start(int voice, const AudioClip& clip, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetPaused(int voice, bool paused) = 0;
  // Gain 0..1, pitch > 0.
  virtual void Set(int voice, float gain, float pitch, bool loop) = 0;
  // Started and neither ended nor stopped (a paused voice counts).
  virtual bool Playing(int voice) const = 0;
  // Seconds into the clip.
  virtual float Offset(int voice) const = 0;
  virtual void SetListener(Vec3 position) {}
  // `seconds` of real time have passed since the last call.
  virtual void Advance(double seconds) = 0;
  virtual long SamplesWritten() const { return 0; }
};

// Silent, keeping time by the clock the system advances.
std::unique_ptr<AudioBackend> MakeSilentOutput();
// The default device; nullptr when none opens.
std::unique_ptr<AudioBackend> MakeDeviceOutput();
// Renders through the loopback device into a WAV file; throws std::runtime_error.
std::unique_ptr<AudioBackend> MakeWavOutput(const std::string& path, int rate);

}  // namespace engine
