#pragma once
// The state-machine animation player. Its controller is the list `clips`: each clip is a
// state of the same name. It enters `defaultState` (or the first clip) whenever it is
// enabled, and plays one state at a time; a cross-fade blends the state being left into the
// new one. It poses the objects below its own after the frame's updates (before LateUpdate),
// at `speed` times scaled time. A disabled animator holds its pose.
// A figure whose pose is only ever drawn (nothing reads its objects' transforms) sets
// `poseOnlyToDraw`: in a run that draws now and then, its pose is written only before a
// picture is drawn (see AnimationSystem), and looks exactly as if it were written every frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"  // complete before the field list

namespace engine {

class ClipMixer;

class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  std::vector<std::shared_ptr<AnimationClip>> clips;
  std::string defaultState;  // empty: the first clip
  float speed = 1;
  bool poseOnlyToDraw = false;

  static void Fields(FieldList<Animator>& f) {
    f.Add("clips", &Animator::clips)
        .Add("defaultState", &Animator::defaultState)
        .Add("speed", &Animator::speed)
        .Add("poseOnlyToDraw", &Animator::poseOnlyToDraw);
  }

  // The controller's clips, one per state.
  const std::vector<std::shared_ptr<AnimationClip>>& Clips() const { return clips; }
  bool HasState(std::string_view name) const;

  // Switches to the state at once. The state that already plays goes on from where it is;
  // another one starts from its beginning. An unknown name logs and changes nothing.
  void Play(std::string_view stateName);
  // Starts the state at `normalizedTime` (0 = beginning, 1 = one length in).
  void Play(std::string_view stateName, float normalizedTime);
  // Blends into the state over `normalizedTransition` times the length of the state being
  // left (0.1 of a 2 s walk is 0.2 s). The target starts from its beginning. Asking again
  // for the state already played or faded to changes nothing, so calling it every step
  // does not hold the blend back.
  void CrossFade(std::string_view stateName, float normalizedTransition);
  // The same with the transition in seconds.
  void CrossFadeInFixedTime(std::string_view stateName, float seconds);

  // The state played (or faded to); empty before any.
  const std::string& CurrentState() const { return current_; }
  bool IsInTransition() const;
  // Seconds the current state has played.
  float StateTime() const;

  void OnEnable() override;
  void OnDisable() override;

  // Advances the states by `dt`; `forDrawing`: the frame's poses are wanted only for a
  // picture, so one that only gets drawn may stay owed until PoseOwed().
  void Tick(float dt, bool forDrawing = false);
  void PoseOwed();

 private:
  // The named state's clip, or null after logging that there is none.
  std::shared_ptr<AnimationClip> Shared(std::string_view name) const;
  void FadeTo(std::string_view stateName, float seconds);

  std::unique_ptr<ClipMixer> mixer_;
  std::string current_;
};

}  // namespace engine
