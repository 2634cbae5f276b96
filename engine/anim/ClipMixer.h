#pragma once
// The playing clips of one animation player, their times and weights, and the pose they
// make together. Shared by the legacy player and the state-machine one.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace engine {

class ClipMixer {
 public:
  // `onceStops`: a "once" clip stops after its last pose (legacy players); otherwise it
  // holds that pose like "clampForever" (state machines stay in their state).
  explicit ClipMixer(bool onceStops) : onceStops_(onceStops) {}

  // Plays the clip alone at full weight; `restart` sends it back to its beginning, otherwise
  // a clip that plays keeps its time.
  void Play(const std::shared_ptr<AnimationClip>& clip, bool restart);
  // Fades the clip in and every other one out over `seconds` (0: at once). A clip that was
  // not playing starts at its beginning; so does one that was when `restart`. A fade
  // already under way toward the same weight keeps its pace.
  void CrossFade(const std::shared_ptr<AnimationClip>& clip, float seconds, bool restart);
  void Stop(const AnimationClip* clip);
  void StopAll();
  void SetTime(const AnimationClip* clip, double seconds);

  bool IsPlaying(const AnimationClip* clip) const;
  // The clip plays at full weight, fading nowhere, and no other clip plays: Play(clip, false)
  // would change nothing.
  bool Alone(const AnimationClip* clip) const;
  bool AnyPlaying() const;
  bool Fading() const;
  double Time(const AnimationClip* clip) const;

  // Advances times and weights by `dt` and poses the objects below `root`. With `pose` false
  // (for a player whose clips never stop by themselves: onceStops false) a clip playing alone
  // and steady leaves its pose owed instead: it is written by PoseOwed(), or when Play or
  // CrossFade changes what plays, exactly as this Tick would have written it.
  void Tick(float dt, Object& root, bool pose = true);
  void PoseOwed();

 private:
  // The last angle about each axis a rotation curve gave and its quaternion: most curves
  // swing about one axis and hold the other two, which need no sine or cosine again.
  struct Turns {
    float degrees[3] = {0, 0, 0};
    Quat about[3] = {Quat(1, 0, 0, 0), Quat(1, 0, 0, 0), Quat(1, 0, 0, 0)};
    bool known[3] = {false, false, false};
    Quat Of(Vec3 degrees);
  };
  struct Track {
    std::shared_ptr<AnimationClip> clip;
    double time = 0;
    float weight = 0, target = 0, rate = 0;  // weight moves toward target, per second
    bool playing = false;
    std::vector<int> slots;  // per curve: index into targets_, -1 when the path is missing
    std::vector<Turns> turns;  // per curve
    bool bound = false;
    bool ordered = false;  // each curve has an object of its own, in the order of targets_
  };
  // One animated object, its pose before any clip touched it, and this frame's sums.
  struct Target {
    Ref<Object> object;
    Vec3 restPosition, restScale;
    Quat restRotation;
    Vec3 position, scale;
    Quat rotation;
    float positionWeight, rotationWeight, scaleWeight;
  };

  Track& TrackOf(const std::shared_ptr<AnimationClip>& clip);
  const Track* FindTrack(const AnimationClip* clip) const;
  void Advance(Track& t, float dt);
  void Bind(Track& t, Object& root);
  int SlotOf(Object* object);
  void Accumulate(Track& t);
  void Write(float totalWeight);
  void PoseAlone(Track& t, float totalWeight);
  void Retire();

  bool onceStops_;
  int owed_ = -1;  // the track whose pose of the last Tick is not written yet
  std::vector<Track> tracks_;
  std::vector<Target> targets_;
};

}  // namespace engine
