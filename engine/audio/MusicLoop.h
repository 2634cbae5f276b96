#pragma once
// Background music: one clip looped on the object's AudioSource (made when missing), which
// the game switches on and off. Play() fades the music in from where it is, Stop() fades it
// out over `fadeSeconds` of real time and then halts the clip, so switching never clicks and
// the music goes on while the game is paused. With a `storeKey` the player's choice is kept in
// the save store (1 on, 0 off) and outlives scene loads: when the key is stored it decides
// whether the music starts, in place of `playOnAwake`. `onSign` and `offSign` (say the two
// faces of a music button) are shown while the music is asked to play and while it is not.
//   {"type": "MusicLoop", "clip": "RoadTune", "volume": 0.35, "storeKey": "Music"}
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSource;

class MusicLoop : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 0.4f;       // 0..1 while on
  float fadeSeconds = 0.6f;  // from silent to `volume` and back
  bool playOnAwake = false;  // on whenever the object comes to life, from its first frame
  std::string storeKey;      // empty: the choice is not kept
  Ref<Object> onSign, offSign;

  void Play();
  void Stop();
  void SetOn(bool on);
  void Toggle() { SetOn(!IsOn()); }
  // Asked to play (it may still be fading in).
  bool IsOn() const { return on_; }
  // Sounding: on, or fading out.
  bool IsPlaying() const;
  // The level it plays at now, 0..volume.
  float Level() const { return level_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  static void Fields(FieldList<MusicLoop>& f);

 private:
  void StartSource();
  void Remember() const;
  void ShowSigns() const;
  AudioSource* source_ = nullptr;
  bool on_ = false;
  float level_ = 0;
};

}  // namespace engine
