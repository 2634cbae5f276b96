#pragma once
// A short UI move: over `duration` seconds (after `delay`) it takes its object's scale from
// `scaleFrom` to `scaleTo`, its anchored position from `moveFrom` to `moveTo` (when `move` is
// on) and the alpha of every image and text below it from `alphaFrom` to `alphaTo` (times each
// one's own alpha as it was when the tween started). `overshoot` above 0 swings the scale past
// its end and back (a pop); the move eases out. It runs on scaled time, or on real time with
// `unscaledTime` (a tween that must go on while the game is slowed or stopped). At the end it
// calls `onComplete` and, with `destroyWhenDone`, destroys its object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class UiTween : public Component {
 public:
  float duration = 0.3f;  // seconds
  float delay = 0;        // seconds before it starts to move
  bool unscaledTime = false;
  bool playOnEnable = false;
  float scaleFrom = 1, scaleTo = 1;
  float overshoot = 0;  // 0: straight; about 1.7: a lively pop
  bool move = false;
  Vec2 moveFrom{0, 0}, moveTo{0, 0};
  float alphaFrom = 1, alphaTo = 1;
  bool destroyWhenDone = false;
  Event onComplete;

  // Starts from the beginning (again, when it is playing).
  void Play();
  // Poses the object at `t` (0..1) through the tween without playing it: a state shown by
  // something else than time (how far a hint has faded with the car's speed).
  void Seek(float t);
  bool Playing() const { return playing_; }
  // Seconds since Play, delay included.
  float Elapsed() const { return elapsed_; }

  void OnEnable() override;
  void Update() override;

  static void Fields(FieldList<UiTween>& f);

 private:
  // A graphic destroyed while the tween lives (a child taken away) reads as empty.
  struct Tinted {
    Ref<Component> graphic;
    float alpha;
  };
  void TakeAlphas();
  void Apply(float t);
  void Finish();

  bool playing_ = false;
  float elapsed_ = 0;
  std::vector<Tinted> tinted_;
};

// The ease of a pop: rises from 0 to 1, swinging past 1 by an amount that grows with
// `overshoot` (0 is an ease-out without a swing).
float EaseOutBack(float t, float overshoot);

}  // namespace engine
