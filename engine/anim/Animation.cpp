/*
 * Plays clips by name for one object: it resolves the name to a clip and hands that to the mixer,
 * which holds the play state. Enabling registers the player with the world's animation system,
 * whose call to Tick each frame moves the mixer on. Disabling only unregisters, so the mixer keeps
 * its tracks.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ClipMixer.h"
#include "engine/core/Log.h"

namespace engine {

DASHPILE_COMPONENT(Animation)

Animation::Animation() : mixer_(std::make_unique<ClipMixer>(true)) {}
// Defined here, where ClipMixer is a complete type, because unique_ptr needs that to delete it.
Animation::~Animation() = default;

const AnimationClip* Animation::Find(std::string_view name) const {
  for (const auto& c : clips)
    if (c && c->name == name) return c.get();
  // The default clip is tried last, so a clip of the same name in `clips` wins.
  if (clip && clip->name == name) return clip.get();
  return nullptr;
}

std::shared_ptr<AnimationClip> Animation::Shared(std::string_view name) const {
  for (const auto& c : clips)
    if (c && c->name == name) return c;
  if (clip && clip->name == name) return clip;
  LogLine("animation on '", Owner().Path(), "' has no clip named '", name, "'");
  return nullptr;
}

bool Animation::Play(std::string_view name) {
  auto c = Shared(name);
  if (c) mixer_->Play(c, false);
  return c != nullptr;
}

void Animation::PlayDefault() {
  if (clip) mixer_->Play(clip, false);
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
  if (auto c = Shared(name)) mixer_->CrossFade(c, fadeLength, false);
}

void Animation::Stop(std::string_view name) {
  if (const AnimationClip* c = Find(name)) mixer_->Stop(c);
}

void Animation::StopAll() {
  mixer_->StopAll();
}

bool Animation::IsPlaying(std::string_view name) const {
  const AnimationClip* c = Find(name);
  return c && mixer_->IsPlaying(c);
}

bool Animation::IsPlaying() const {
  return mixer_->AnyPlaying();
}

float Animation::PlayTime(std::string_view name) const {
  const AnimationClip* c = Find(name);
  return c ? float(mixer_->Time(c)) : 0.0f;
}

void Animation::OnEnable() {
  GetWorld().GetSystem<AnimationSystem>().Register(*this);
  // A player enabled again in mid-clip goes on from there, since its track still counts as
  // playing.
  if (playAutomatically && clip && !mixer_->AnyPlaying()) mixer_->Play(clip, true);
}

void Animation::OnDisable() {
  GetWorld().GetSystem<AnimationSystem>().Unregister(*this);
}

void Animation::Tick(float dt) {
  mixer_->Tick(dt, Owner());
}

}  // namespace engine
