#pragma once
// Poses every enabled animation player once a frame, after the updates and routines and
// before LateUpdate, so that late updates (cameras, followers) see this frame's pose.
// Players tick at the frame's scaled time: a paused game (time scale 0) stands still.
// A run that draws only now and then (headless, for its pictures) turns the posing of the
// figures that are only drawn off, and calls PoseForDrawing() before it draws.
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Animation;
class Animator;

class AnimationSystem : public WorldSystem {
 public:
  explicit AnimationSystem(World& world) : world_(world) {}

  void AfterUpdate() override;
  void SetPoseEachFrame(bool on);
  // Writes the poses left owed since the last frame.
  void PoseForDrawing();

  void Register(Animation& player);
  void Unregister(Animation& player);
  void Register(Animator& player);
  void Unregister(Animator& player);

 private:
  World& world_;
  std::vector<Animation*> animations_;  // enabled players, in enabling order
  std::vector<Animator*> animators_;
  bool poseEachFrame_ = true;
};

}  // namespace engine
