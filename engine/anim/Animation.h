#pragma once
// The legacy animation player: a list of clips played by name, with cross-fades. It poses
// the objects below its own after the frame's updates (before LateUpdate), blending the
// clips that play at once by their weights; only properties that some playing clip
// animates are written. A disabled player holds its pose and its clips' times.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"  // complete before the field list

namespace engine {

class ClipMixer;

class Animation : public Component {
 public:
  Animation();
  ~Animation() override;

  std::vector<std::shared_ptr<AnimationClip>> clips;
  std::shared_ptr<AnimationClip> clip;  // the default clip (added to `clips` if not there)
  bool playAutomatically = true;        // plays `clip` when enabled with nothing playing

  static void Fields(FieldList<Animation>& f) {
    f.Add("clips", &Animation::clips)
        .Add("clip", &Animation::clip)
        .Add("playAutomatically", &Animation::playAutomatically);
    f.Method("Play", &Animation::PlayDefault).Method("Stop", &Animation::StopAll);
  }

  // Plays the named clip alone at full weight. A clip that already plays keeps its time
  // (a finished "once" clip starts again). An unknown name logs and changes nothing;
  // returns whether the clip plays.
  bool Play(std::string_view name);
  void PlayDefault();
  // Fades the named clip in over `fadeLength` seconds and every other one out. A clip that
  // was not playing starts from its beginning; one that was keeps its time.
  void CrossFade(std::string_view name, float fadeLength = 0.3f);
  void Stop(std::string_view name);
  void StopAll();
  bool IsPlaying(std::string_view name) const;
  bool IsPlaying() const;
  // Seconds the named clip has played (0 when it does not play).
  float PlayTime(std::string_view name) const;
  const AnimationClip* Find(std::string_view name) const;

  void OnEnable() override;
  void OnDisable() override;

  // Advances by `dt` seconds and poses the objects; the animation system calls it.
  void Tick(float dt);

 private:
  // The named clip, or null after logging that there is none.
  std::shared_ptr<AnimationClip> Shared(std::string_view name) const;

  std::unique_ptr<ClipMixer> mixer_;
};

}  // namespace engine
