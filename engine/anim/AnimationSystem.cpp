/*
 * Ticks the registered players in registration order, all Animation players before the Animators,
 * and passes on to the Animators whether a pose may wait until something is drawn.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace engine {

void AnimationSystem::AfterUpdate() {
  const float dt = world_.GetTime().deltaTime;
  // A Tick must not register or unregister players, as that would invalidate these loops'
  // iterators.
  for (Animation* a : animations_) a->Tick(dt);
  for (Animator* a : animators_) a->Tick(dt, !poseEachFrame_);
}

void AnimationSystem::SetPoseEachFrame(bool on) {
  poseEachFrame_ = on;
  if (on) PoseForDrawing();
}

void AnimationSystem::PoseForDrawing() {
  for (Animator* a : animators_) a->PoseOwed();
}

void AnimationSystem::Register(Animation& player) {
  animations_.push_back(&player);
}
void AnimationSystem::Unregister(Animation& player) {
  std::erase(animations_, &player);
}
void AnimationSystem::Register(Animator& player) {
  animators_.push_back(&player);
}
void AnimationSystem::Unregister(Animator& player) {
  std::erase(animators_, &player);
}

}  // namespace engine
