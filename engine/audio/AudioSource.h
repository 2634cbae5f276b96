#pragma once
// A sound player on an object. Sound is not positioned (the game's sounds are all heard
// as if at the listener), so a source is a clip, a loop flag, a volume and a pitch.
//
// `volume` (0..1, linear amplitude) and `pitch` (playback rate; 2 plays twice as fast and an
// octave up, held within 0.01..10) may be written at any time, also while playing; the change
// reaches the output at the end of the frame (which eases it in over the next stretch it
// mixes, so that it does not click) and applies to the one-shots still sounding too.
// Sources keep time in every output, the silent one included: a clip that is not looping
// ends after Length() / pitch seconds of unscaled (real) time, and IsPlaying() turns false.
// Sound runs on real time, so pausing the game (time scale 0) does not pause it.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"  // complete before the field list

namespace engine {

class AudioSystem;

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume = 1;
  float pitch = 1;
  bool playOnAwake = true;  // starts `clip` whenever the source is enabled
  bool mute = false;

  static void Fields(FieldList<AudioSource>& f) {
    f.Add("clip", &AudioSource::clip)
        .Add("loop", &AudioSource::loop)
        .Add("volume", &AudioSource::volume)
        .Add("pitch", &AudioSource::pitch)
        .Add("playOnAwake", &AudioSource::playOnAwake)
        .Add("mute", &AudioSource::mute);
    f.Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
  }

  // Starts `clip` from its beginning (restarting it when it already plays). One-shots keep
  // sounding. Without a clip it logs and does nothing.
  void Play();
  // Silences the clip and every one-shot of this source.
  void Stop();
  // Holds the clip and the one-shots where they are; UnPause goes on from there. A one-shot
  // asked for while paused waits for UnPause too.
  void Pause();
  void UnPause();
  // Plays `sound` once on top of whatever this source plays, at volume × volumeScale; it does
  // not loop, is not restarted by Play and ends on its own. A null clip is skipped. The same
  // clip asked for again within kRetriggerSeconds (real time) of its last start on this source
  // is the same sound: it plays once, at the larger of the scales, rather than stacking its own
  // waveform into a clipped peak (a flung rider bouncing on every frame).
  void PlayOneShot(const std::shared_ptr<AudioClip>& sound, float volumeScale = 1);
  static constexpr double kRetriggerSeconds = 0.06;
  // True while the clip or any one-shot of this source sounds (not while paused).
  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }
  // The clips of the one-shots that still sound, oldest first.
  std::vector<std::shared_ptr<AudioClip>> OneShotsPlaying() const;
  // Seconds into `clip` (at the clip's own rate), 0 when it is not playing.
  float PlaybackTime() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  struct Voice {
    int id = -1;  // the output's handle
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1;
    double startTime = -1;  // real time the one-shot was started at
  };
  AudioSystem& System() const;
  bool CanSound(const char* what) const;
  float Gain(float volumeScale) const;
  float Pitch() const;
  void ReleaseAll();

  Voice main_;
  std::vector<Voice> oneShots_;
  bool paused_ = false;
  bool registered_ = false;  // between OnEnable and OnDisable
};

}  // namespace engine
