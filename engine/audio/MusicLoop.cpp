/*
 * Keeps the wish to play (`on_`) apart from the loudness (`level_`), so a switch counts at once
 * while the sound follows. Play, Stop and OnEnable set the wish; Update moves the level towards
 * it, hands it to the source and halts the source at silence. Awake must come first, as Play and
 * Update use `source_` unchecked.
 */
#include "engine/audio/MusicLoop.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/store/StoreSystem.h"

namespace engine {

void MusicLoop::Awake() {
  source_ = Owner().GetComponent<AudioSource>();
  if (!source_) source_ = Owner().AddComponent<AudioSource>();
  source_->playOnAwake = false;
  source_->loop = true;
}

void MusicLoop::OnEnable() {
  // The source may wake after this component; the music starts in its first frame.
  bool want = playOnAwake;
  if (!storeKey.empty() && StoreOf(GetWorld()).HasKey(storeKey))
    want = StoreOf(GetWorld()).GetInt(storeKey) != 0;
  // Set directly, not through Play(), so nothing is written back to the store; Update then starts
  // the source.
  on_ = want && clip;
  ShowSigns();
}

// Stop() is not called here, so the stored choice stays as it was.
void MusicLoop::OnDisable() {
  // A switched-off object is silent at once; on again, it starts from the top.
  on_ = false;
  level_ = 0;
}

void MusicLoop::Play() {
  if (on_) return;
  if (!clip) {
    LogLine("music on '", Owner().Path(), "' has no clip to play");
    return;
  }
  on_ = true;
  Remember();
  StartSource();
}

void MusicLoop::Remember() const {
  if (!storeKey.empty()) StoreOf(GetWorld()).SetInt(storeKey, on_ ? 1 : 0);
  ShowSigns();
}

void MusicLoop::ShowSigns() const {
  if (Object* on = onSign.Get(); on && on->ActiveSelf() != on_) on->SetActive(on_);
  if (Object* off = offSign.Get(); off && off->ActiveSelf() == on_) off->SetActive(!on_);
}

void MusicLoop::StartSource() {
  // Play() during a fade-out finds the clip still running and lets it go on from there.
  if (source_->IsPlaying() && source_->clip == clip) return;
  source_->clip = clip;
  source_->loop = true;
  source_->volume = level_;
  source_->Play();
}

void MusicLoop::Stop() {
  on_ = false;
  Remember();
}

void MusicLoop::SetOn(bool on) {
  on ? Play() : Stop();
}

bool MusicLoop::IsPlaying() const {
  return source_ && source_->IsPlaying();
}

void MusicLoop::Update() {
  if (on_ && clip && !source_->IsPlaying()) StartSource();
  const float target = on_ ? Clamp01(volume) : 0.0f;
  const float dt = GetTime().unscaledDeltaTime;
  // With volume 0.4, fadeSeconds 0.6 and a frame of 0.015 s the step is 0.01, so a full fade takes
  // 40 frames; with no fade time, 1 covers the whole range.
  const float step = fadeSeconds > 0 ? Clamp01(volume) * dt / fadeSeconds : 1.0f;
  if (level_ < target) level_ = std::min(level_ + step, target);
  if (level_ > target) level_ = std::max(level_ - step, target);
  source_->volume = level_;
  if (!on_ && level_ <= 0 && source_->IsPlaying()) source_->Stop();
}

void MusicLoop::Fields(FieldList<MusicLoop>& f) {
  f.Add("clip", &MusicLoop::clip);
  f.Add("volume", &MusicLoop::volume, Between(0, 1));
  f.Add("fadeSeconds", &MusicLoop::fadeSeconds, AtLeast(0));
  f.Add("playOnAwake", &MusicLoop::playOnAwake).Add("storeKey", &MusicLoop::storeKey);
  f.Add("onSign", &MusicLoop::onSign).Add("offSign", &MusicLoop::offSign);
  f.Method("Play", &MusicLoop::Play);
  f.Method("Stop", &MusicLoop::Stop);
  f.Method("Toggle", &MusicLoop::Toggle);
}

DASHPILE_COMPONENT(MusicLoop)

}  // namespace engine
