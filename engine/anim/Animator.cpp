/*
 * Maps state names to clips and leaves times, weights and posing to its ClipMixer. The public
 * calls decide whether a state restarts, and current_ remembers the last state asked for
 * successfully, even after its clip has stopped.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ClipMixer.h"
#include "engine/core/Log.h"

namespace engine {

DASHPILE_COMPONENT(Animator)

Animator::Animator() : mixer_(std::make_unique<ClipMixer>(false)) {}
Animator::~Animator() = default;

std::shared_ptr<AnimationClip> Animator::Shared(std::string_view name) const {
  for (const auto& c : clips)
    if (c && c->name == name) return c;
  LogLine("animator on '", Owner().Path(), "' has no state named '", name, "'");
  return nullptr;
}

bool Animator::HasState(std::string_view name) const {
  for (const auto& c : clips)
    if (c && c->name == name) return true;
  return false;
}

void Animator::Play(std::string_view stateName) {
  // Walkers ask for their walk every step: the state that already plays alone stays as it is.
  if (stateName == current_)
    for (const auto& clip : clips)
      if (clip && clip->name == stateName) {
        if (mixer_->Alone(clip.get())) return;
        // The state is current but still fading or already stopped: the mixer call below ends the
        // other clips and gives it full weight, keeping its time if it still plays.
        break;
      }
  auto c = Shared(stateName);
  if (!c) return;
  mixer_->Play(c, stateName != current_);
  current_ = std::string(stateName);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  auto c = Shared(stateName);
  if (!c) return;
  mixer_->Play(c, true);
  // Must follow Play, which has just reset the time to 0.
  mixer_->SetTime(c.get(), double(normalizedTime) * c->length);
  current_ = std::string(stateName);
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransition) {
  if (stateName == current_) return;
  float leaving = 0;
  for (const auto& c : clips)
    if (c && c->name == current_) leaving = c->length;
  // With no current clip the fade lasts 0 seconds, which the mixer treats as a plain Play.
  FadeTo(stateName, normalizedTransition * leaving);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds) {
  if (stateName != current_) FadeTo(stateName, seconds);
}

void Animator::FadeTo(std::string_view stateName, float seconds) {
  auto c = Shared(stateName);
  if (!c) return;
  mixer_->CrossFade(c, seconds, true);
  current_ = std::string(stateName);
}

bool Animator::IsInTransition() const {
  return mixer_->Fading();
}

float Animator::StateTime() const {
  for (const auto& c : clips)
    if (c && c->name == current_) return float(mixer_->Time(c.get()));
  return 0;
}

// Like a freshly enabled controller, it starts over in its default state.
void Animator::OnEnable() {
  GetWorld().GetSystem<AnimationSystem>().Register(*this);
  const std::string state =
      !defaultState.empty() ? defaultState : (clips.empty() || !clips[0] ? "" : clips[0]->name);
  // Cleared first, so an unknown default state leaves no stale name behind.
  current_.clear();
  mixer_->StopAll();
  if (!clips.empty()) Play(state);
}

void Animator::OnDisable() {
  // Must come before unregistering is complete: afterwards PoseForDrawing no longer reaches this
  // animator.
  mixer_->PoseOwed();  // it holds the pose it had
  GetWorld().GetSystem<AnimationSystem>().Unregister(*this);
}

void Animator::Tick(float dt, bool forDrawing) {
  // The pose is put off only if both flags are set; time advances either way.
  mixer_->Tick(dt * speed, Owner(), !(forDrawing && poseOnlyToDraw));
}

void Animator::PoseOwed() {
  mixer_->PoseOwed();
}

}  // namespace engine
