// OpenAL Soft behind the audio system: the default device, or the loopback device that
// renders exactly the samples of each frame's time into a WAV file. The browser's OpenAL
// (Emscripten's, on Web Audio) has the device only.
#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// OpenAL's current context is process-wide; several worlds (tests, tools) may each hold an
// output, so every entry point makes its own context current first.
class ContextScope {
 public:
  explicit ContextScope(ALCcontext* context) {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }
};

class OpenAlOutput : public AudioBackend {
 public:
  // Takes the device; the context is made here.
  OpenAlOutput(ALCdevice* device, const ALCint* attributes) : device_(device) {
    context_ = alcCreateContext(device_, attributes);
    if (!context_) {
      alcCloseDevice(device_);
      throw std::runtime_error("OpenAL could not make a context on the sound device");
    }
    ContextScope scope(context_);
    alDistanceModel(AL_NONE);  // the game's sounds are not positioned
  }

  ~OpenAlOutput() override {
    {
      ContextScope scope(context_);
      for (Voice& v : voices_) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
      }
      for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.buffer);
    }
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  int NewVoice() override {
    for (size_t i = 0; i < voices_.size(); ++i)
      if (!voices_[i].used) {
        voices_[i].used = true;
        return int(i);
      }
    ContextScope scope(context_);
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return -1;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    voices_.push_back(Voice{source, true});
    return int(voices_.size() - 1);
  }

  void FreeVoice(int v) override {
    ContextScope scope(context_);
    Voice& voice = voices_[v];
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);  // lets the clip's buffer go with the clip
    voice.used = false;
  }

  void Start(int v, const AudioClip& clip, bool loop) override {
    ContextScope scope(context_);
    const ALuint source = voices_[v].source;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, ALint(BufferOf(clip)));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
  }

  void Stop(int v) override {
    ContextScope scope(context_);
    alSourceStop(voices_[v].source);
  }

  void SetPaused(int v, bool paused) override {
    ContextScope scope(context_);
    const ALuint source = voices_[v].source;
    if (paused && State(source) == AL_PLAYING) alSourcePause(source);
    if (!paused && State(source) == AL_PAUSED) alSourcePlay(source);
  }

  void Set(int v, float gain, float pitch, bool loop) override {
    Voice& voice = voices_[v];
    if (voice.gain == gain && voice.pitch == pitch && voice.loop == loop) return;
    ContextScope scope(context_);
    alSourcef(voice.source, AL_GAIN, gain);
    alSourcef(voice.source, AL_PITCH, pitch);
    alSourcei(voice.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    voice.gain = gain;
    voice.pitch = pitch;
    voice.loop = loop;
  }

  bool Playing(int v) const override {
    ContextScope scope(context_);
    const ALint state = State(voices_[v].source);
    return state == AL_PLAYING || state == AL_PAUSED;
  }

  float Offset(int v) const override {
    ContextScope scope(context_);
    ALfloat seconds = 0;
    alGetSourcef(voices_[v].source, AL_SEC_OFFSET, &seconds);
    return seconds;
  }

  void SetListener(Vec3 p) override {
    ContextScope scope(context_);
    alListener3f(AL_POSITION, p.x, p.y, p.z);
  }

  void Advance(double seconds) override { DropUnusedBuffers(); }

 protected:
  ALCdevice* device_;
  ALCcontext* context_ = nullptr;

 private:
  struct Voice {
    ALuint source = 0;
    bool used = false;
    float gain = 1, pitch = 1;
    bool loop = false;
  };
  struct Buffer {
    std::weak_ptr<char> alive;  // the clip's token
    ALuint buffer = 0;
  };

  static ALint State(ALuint source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
  }

  ALuint BufferOf(const AudioClip& clip) {
    auto it = buffers_.find(&clip);
    if (it != buffers_.end() && !it->second.alive.expired()) return it->second.buffer;
    if (it != buffers_.end()) alDeleteBuffers(1, &it->second.buffer);  // a new clip, same place
    Buffer b{clip.Token(), 0};
    alGenBuffers(1, &b.buffer);
    const auto& s = clip.Samples();
    alBufferData(b.buffer, AL_FORMAT_MONO16, s.data(), ALsizei(s.size() * sizeof(int16_t)),
                 clip.Rate());
    buffers_[&clip] = b;
    return b.buffer;
  }

  // Clips of an unloaded scene are gone; no voice holds their buffers any more (a voice
  // keeps its clip alive until it is freed or restarted).
  void DropUnusedBuffers() {
    ContextScope scope(context_);
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      if (it->second.alive.expired()) {
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::vector<Voice> voices_;
  std::map<const AudioClip*, Buffer> buffers_;
};

#ifdef ALC_SOFT_loopback
// Renders in lockstep with the frames: each Advance mixes exactly the samples of the time
// that passed (rounded on the running total, so nothing drifts) and appends them to the file.
class WavOutput : public OpenAlOutput {
 public:
  WavOutput(ALCdevice* device, const ALCint* attributes, LPALCRENDERSAMPLESSOFT render,
            std::unique_ptr<WavWriter> wav, int rate)
      : OpenAlOutput(device, attributes), render_(render), rate_(rate), wav_(std::move(wav)) {}

  void Advance(double seconds) override {
    OpenAlOutput::Advance(seconds);
    elapsed_ += seconds;
    const long target = std::lround(elapsed_ * rate_);
    const long count = target - rendered_;
    if (count <= 0) return;
    mix_.resize(size_t(count));
    pcm_.resize(size_t(count));
    {
      ContextScope scope(context_);
      render_(device_, mix_.data(), ALCsizei(count));
    }
    for (long i = 0; i < count; ++i)
      pcm_[i] = int16_t(std::lround(std::fmax(-1.0f, std::fmin(1.0f, mix_[i])) * 32767.0f));
    wav_->Write(pcm_.data(), pcm_.size());
    rendered_ = target;
    if (rendered_ / rate_ != (rendered_ - count) / rate_) wav_->UpdateHeader();  // each second
  }

  long SamplesWritten() const override { return wav_->Samples(); }

 private:
  LPALCRENDERSAMPLESSOFT render_;
  int rate_;
  std::unique_ptr<WavWriter> wav_;
  double elapsed_ = 0;
  long rendered_ = 0;
  std::vector<float> mix_;
  std::vector<int16_t> pcm_;
};
#endif

}  // namespace

std::unique_ptr<AudioBackend> MakeDeviceOutput() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return nullptr;
  // The output limiter holds a loud moment (a crash over the engine and the music) under full
  // scale instead of clipping it, whatever sample format the device mixes to. The browser's
  // OpenAL (on Web Audio) has no such attribute; there the quieter clips alone keep the mix in.
#ifdef ALC_OUTPUT_LIMITER_SOFT
  const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
#else
  const ALCint attributes[] = {0};
#endif
  try {
    return std::make_unique<OpenAlOutput>(device, attributes);
  } catch (const std::runtime_error& e) {
    LogLine(e.what());
    return nullptr;
  }
}

std::unique_ptr<AudioBackend> MakeWavOutput(const std::string& path, int rate) {
  auto wav = std::make_unique<WavWriter>(path, rate);  // the likeliest failure, named first
  auto fail = [&](const std::string& why) {
    return std::runtime_error("cannot write sound to '" + path + "': " + why);
  };
#ifndef ALC_SOFT_loopback
  throw fail("this OpenAL has no loopback device (ALC_SOFT_loopback)");
#else
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
    throw fail("this OpenAL has no loopback device (ALC_SOFT_loopback)");
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  ALCdevice* device = open && supported && render ? open(nullptr) : nullptr;
  if (!device) throw fail("OpenAL's loopback device did not open");
  // Float mixing, converted here with no dither, so a run renders the same file every time;
  // through the same output limiter as the device, so the file holds what the speaker plays.
  const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT,
                               ALC_TRUE,
                               ALC_FORMAT_CHANNELS_SOFT,
                               ALC_MONO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               rate,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               0};
  if (!supported(device, rate, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) {
    alcCloseDevice(device);
    throw fail("OpenAL cannot render mono float samples");
  }
  try {
    return std::make_unique<WavOutput>(device, attributes, render, std::move(wav), rate);
  } catch (const std::runtime_error& e) {
    throw fail(e.what());  // the device is closed by then
  }
#endif
}

}  // namespace engine
