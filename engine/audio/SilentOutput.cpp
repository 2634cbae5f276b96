// The output of runs without sound: nothing is mixed, but every voice keeps its place in its
// clip by the real time the system reports, so game code sees clips end as they would.
#include <cmath>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

namespace {

class SilentOutput : public AudioBackend {
 public:
  int NewVoice() override {
    for (size_t i = 0; i < voices_.size(); ++i)
      if (!voices_[i].used) {
        voices_[i] = Voice{};
        voices_[i].used = true;
        return int(i);
      }
    voices_.push_back(Voice{});
    voices_.back().used = true;
    return int(voices_.size() - 1);
  }
  void FreeVoice(int v) override { voices_[v].used = false; }

  void Start(int v, const AudioClip& clip, bool loop) override {
    Voice& voice = voices_[v];
    voice.length = double(clip.SampleCount());  // silent: the samples are never made
    voice.rate = clip.Rate();
    voice.position = 0;
    voice.loop = loop;
    voice.playing = voice.length > 0;
    voice.paused = false;
  }
  void Stop(int v) override { voices_[v].playing = false; }
  void SetPaused(int v, bool paused) override { voices_[v].paused = paused; }
  void Set(int v, float gain, float pitch, bool loop) override {
    voices_[v].pitch = pitch;
    voices_[v].loop = loop;
  }
  bool Playing(int v) const override { return voices_[v].playing; }
  float Offset(int v) const override {
    const Voice& voice = voices_[v];
    return voice.playing ? float(voice.position / voice.rate) : 0.0f;
  }

  void Advance(double seconds) override {
    for (Voice& v : voices_)
      if (v.used && v.playing && !v.paused) Move(v, seconds);
  }

 private:
  struct Voice {
    bool used = false, playing = false, paused = false, loop = false;
    double length = 0, position = 0;  // in the clip's samples
    int rate = 1;
    float pitch = 1;
  };

  static void Move(Voice& v, double seconds) {
    v.position += seconds * v.rate * v.pitch;
    if (v.position < v.length) return;
    if (v.loop)
      v.position = std::fmod(v.position, v.length);
    else
      v.playing = false;
  }

  std::vector<Voice> voices_;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSilentOutput() {
  return std::make_unique<SilentOutput>();
}

}  // namespace engine
