/*
 * Turns a source's fields and calls into voices on the output AudioSystem owns: one reusable voice
 * for the clip and a new one per one-shot. Voices can be held only between OnEnable and OnDisable;
 * outside that span nothing starts and IsPlaying is false. Ended voices stay in the lists until
 * AudioSystem::FrameEnd reaps them, so the queries ask the output what still sounds.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

DASHPILE_COMPONENT(AudioSource)

namespace {
constexpr float kMinPitch = 0.01f, kMaxPitch = 10.0f;
}

AudioSystem& AudioSource::System() const {
  return GetWorld().GetSystem<AudioSystem>();
}

void AudioSource::OnEnable() {
  System().Register(*this);
  // Must be set before Play below, which refuses a source that is not registered.
  registered_ = true;
  paused_ = false;
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  // Has to run while registered_ is still true: ReleaseAll returns early otherwise, and the voices
  // would stay taken on the output.
  ReleaseAll();
  registered_ = false;
  System().Unregister(*this);
}

bool AudioSource::CanSound(const char* what) const {
  if (registered_) return true;
  LogLine("audio source on '", Owner().Path(), "' is not enabled; ", what, " ignored");
  return false;
}

float AudioSource::Gain(float volumeScale) const {
  if (mute) return 0;
  // The product is capped at 1: volume 0.8 with scale 2 gives 1.6, held to 1. A negative scale
  // counts as 0.
  return std::min(1.0f, Clamp01(volume) * std::max(0.0f, volumeScale));
}

float AudioSource::Pitch() const {
  return Clamp(pitch, kMinPitch, kMaxPitch);
}

void AudioSource::Play() {
  if (!CanSound("Play")) return;
  if (!clip) {
    LogLine("audio source on '", Owner().Path(), "' has no clip to play");
    return;
  }
  AudioBackend& out = System().Backend();
  // A voice left from an earlier Play is used again, so Start sends it back to the beginning
  // instead of layering a second copy.
  if (main_.id < 0) main_.id = out.NewVoice();
  if (main_.id < 0) return System().Dropped();
  main_.clip = clip;
  // The pause flag covers the whole source, so this also lets held one-shots go on.
  UnPause();
  out.Set(main_.id, Gain(1), Pitch(), loop);
  out.Start(main_.id, *clip, loop);
}

void AudioSource::Stop() {
  if (!registered_) return;
  AudioBackend& out = System().Backend();
  if (main_.id >= 0) out.Stop(main_.id);
  // One-shot voices are given back at once, while the clip's voice keeps its id for another Play
  // or until the frame's end reaps it.
  for (Voice& v : oneShots_) out.FreeVoice(v.id);
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  if (!registered_ || paused_) return;
  paused_ = true;
  AudioBackend& out = System().Backend();
  if (main_.id >= 0) out.SetPaused(main_.id, true);
  for (Voice& v : oneShots_) out.SetPaused(v.id, true);
}

void AudioSource::UnPause() {
  if (!registered_ || !paused_) return;
  paused_ = false;
  AudioBackend& out = System().Backend();
  if (main_.id >= 0) out.SetPaused(main_.id, false);
  for (Voice& v : oneShots_) out.SetPaused(v.id, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& sound, float volumeScale) {
  if (!sound || !CanSound("PlayOneShot")) return;
  AudioBackend& out = System().Backend();
  const double now = GetTime().realtimeSinceStartup;
  for (Voice& v : oneShots_) {
    // The window runs from the first start, which a repeat does not move. Started at 10.00 with
    // scale 0.5, a request at 10.03 with 0.9 only raises the scale; one at 10.07 gets its own
    // voice.
    if (v.clip != sound || now - v.startTime >= kRetriggerSeconds) continue;
    if (volumeScale > v.volumeScale) {
      v.volumeScale = volumeScale;
      out.Set(v.id, Gain(volumeScale), Pitch(), false);
    }
    return;
  }
  const int id = out.NewVoice();
  if (id < 0) return System().Dropped();
  out.Set(id, Gain(volumeScale), Pitch(), false);
  out.Start(id, *sound, false);
  if (paused_) out.SetPaused(id, true);
  oneShots_.push_back({id, sound, volumeScale, now});
}

std::vector<std::shared_ptr<AudioClip>> AudioSource::OneShotsPlaying() const {
  std::vector<std::shared_ptr<AudioClip>> clips;
  if (!registered_) return clips;
  const AudioBackend& out = System().Backend();
  for (const Voice& v : oneShots_)
    if (out.Playing(v.id)) clips.push_back(v.clip);
  return clips;
}

bool AudioSource::IsPlaying() const {
  // The output counts a paused voice as playing, so the pause has to be tested here.
  if (!registered_ || paused_) return false;
  const AudioBackend& out = System().Backend();
  if (main_.id >= 0 && out.Playing(main_.id)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const Voice& v) { return out.Playing(v.id); });
}

float AudioSource::PlaybackTime() const {
  if (!registered_ || main_.id < 0) return 0;
  const AudioBackend& out = System().Backend();
  return out.Playing(main_.id) ? out.Offset(main_.id) : 0.0f;
}

void AudioSource::ReleaseAll() {
  if (!registered_) return;
  AudioBackend& out = System().Backend();
  if (main_.id >= 0) out.FreeVoice(main_.id);
  for (Voice& v : oneShots_) out.FreeVoice(v.id);
  main_ = Voice{};
  oneShots_.clear();
}

}  // namespace engine
