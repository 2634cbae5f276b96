#pragma once
// The world's sound output, chosen by the app before the scene loads:
//   Device  the default sound device through OpenAL Soft; when no device opens, one log
//           line says so and the world goes on silent (as with None).
//   None    silent, but sources still keep time (a clip ends, IsPlaying turns false).
//   WavFile renders exactly each frame's (unscaled) time of sound through OpenAL Soft's
//           loopback device into a mono 16-bit 44.1 kHz WAV file, so a run with a fixed
//           frame time writes the same file every time. The header is brought up to date
//           every second of sound and when the system goes (Close(), a new Configure, or
//           the world's end), so the file is valid however the world ends.
// A world nobody configured is silent.
//
//   engine::AudioSystem::Configure(world, {engine::AudioOutput::WavFile, "run.wav"});
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;
class AudioListener;
class AudioBackend;

struct AudioOutput {
  enum Kind { Device, None, WavFile };
  Kind kind = None;
  std::string wavPath;  // WavFile only
};

class AudioSystem : public WorldSystem {
 public:
  static constexpr int kOutputRate = 44100;

  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  // Throws std::runtime_error naming the file when a WAV file cannot be written, or naming
  // the missing OpenAL feature when the loopback device cannot be made. Sounds playing on
  // the old output stop.
  static void Configure(World& world, const AudioOutput& output);
  void SetOutput(const AudioOutput& output);
  // What is really in use (None after a failed Device).
  AudioOutput::Kind ActiveKind() const { return active_; }
  // Finishes the WAV file (if any) and goes silent.
  void Close();
  // Samples written to the WAV file so far.
  long WavSamples() const;

  void FrameStart() override;
  void FrameEnd() override;

  // --- used by AudioSource ---
  AudioBackend& Backend() { return *backend_; }
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  void Register(AudioListener& listener);
  void Unregister(AudioListener& listener);
  // A sound was dropped because the output sounds too many at once.
  void Dropped();

 private:
  void Sync(AudioSource& source);
  void ReapFinished(AudioSource& source);
  void StopAllSources();
  void WarmClips();

  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  AudioOutput::Kind active_ = AudioOutput::None;
  std::vector<AudioSource*> sources_;  // enabled sources, in enabling order
  std::vector<AudioListener*> listeners_;
  bool droppedLogged_ = false;
  // Makes the scene's clips off the main thread once a real output is on, so a first play
  // rarely waits for synthesis.
  std::thread warmer_;
  const void* warmedFirst_ = nullptr;
  size_t warmedCount_ = 0;
};

}  // namespace engine
