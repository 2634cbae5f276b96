/*
 * Plays scale, position and fade on an object from one progress value between 0 and 1. Play
 * restarts the clock and Update advances it, while Seek shows a chosen moment and stops; all three
 * go through Apply. The graphics' own alphas are taken before the first Apply, since it overwrites
 * them.
 */
#include "engine/ui/UiTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

DASHPILE_COMPONENT(UiTween)

float EaseOutBack(float t, float overshoot) {
  t = Clamp01(t);
  const float u = t - 1;
  // Gives 0 at the start and 1 at the end, passing 1 on the way: with overshoot 1.7, t = 0.5 gives
  // 1.0875.
  return 1 + u * u * ((overshoot + 1) * u + overshoot);
}

void UiTween::OnEnable() {
  if (playOnEnable) Play();
}

void UiTween::Play() {
  if (tinted_.empty()) TakeAlphas();
  playing_ = true;
  elapsed_ = 0;
  // Shows the starting look at once, so the end look is not seen during the delay.
  Apply(0);
}

void UiTween::Seek(float t) {
  if (tinted_.empty()) TakeAlphas();
  playing_ = false;
  Apply(Clamp01(t));
}

// The alphas the fade multiplies are each graphic's own, taken once: a tween played again
// starts from the same look, not from where the last fade left it.
void UiTween::TakeAlphas() {
  // Graphics added below after this list is filled are not faded.
  for (Image* image : Owner().GetComponentsInChildren<Image>(true))
    tinted_.push_back({image, image->color.a});
  for (Text* text : Owner().GetComponentsInChildren<Text>(true))
    tinted_.push_back({text, text->color.a});
}

void UiTween::Update() {
  if (!playing_) return;
  const Time& time = GetTime();
  elapsed_ += unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
  // With delay 0.5 and duration 2, an elapsed 1.5 gives 0.5; during the delay the value is
  // negative and clamped to 0. A zero duration must not be divided by.
  const float t = duration > 0 ? (elapsed_ - delay) / duration : 1;
  Apply(Clamp01(t));
  if (elapsed_ - delay >= duration) Finish();
}

void UiTween::Apply(float t) {
  const float s = Lerp(scaleFrom, scaleTo, overshoot > 0 ? EaseOutBack(t, overshoot) : t);
  const Vec3 own = Owner().LocalScale();
  Owner().SetLocalScale(Vec3(s, s, own.z));
  if (move)
    if (auto* rect = Owner().GetComponent<RectTransform>()) {
      // Movement slows towards its end: halfway through the time it has covered 0.75 of the way.
      const float eased = 1 - (1 - t) * (1 - t);
      rect->anchoredPosition = moveFrom + (moveTo - moveFrom) * eased;
    }
  const float a = Lerp(alphaFrom, alphaTo, t);
  for (const Tinted& g : tinted_) {
    Component* graphic = g.graphic.Get();
    if (auto* image = dynamic_cast<Image*>(graphic)) image->color.a = g.alpha * a;
    if (auto* text = dynamic_cast<Text*>(graphic)) text->color.a = g.alpha * a;
  }
}

void UiTween::Finish() {
  // Cleared before the event, so a handler that calls Play again is not stopped by this line.
  playing_ = false;
  onComplete.Invoke();
  if (destroyWhenDone) GetWorld().Destroy(&Owner());
}

void UiTween::Fields(FieldList<UiTween>& f) {
  using C = UiTween;
  f.Add("duration", &C::duration, AtLeast(0)).Add("delay", &C::delay, AtLeast(0));
  f.Add("unscaledTime", &C::unscaledTime).Add("playOnEnable", &C::playOnEnable);
  f.Add("scaleFrom", &C::scaleFrom).Add("scaleTo", &C::scaleTo);
  f.Add("overshoot", &C::overshoot, AtLeast(0));
  f.Add("move", &C::move).Add("moveFrom", &C::moveFrom).Add("moveTo", &C::moveTo);
  f.Add("alphaFrom", &C::alphaFrom, Between(0, 1)).Add("alphaTo", &C::alphaTo, Between(0, 1));
  f.Add("destroyWhenDone", &C::destroyWhenDone).Add("onComplete", &C::onComplete);
  f.Method("Play", &C::Play);
}

}  // namespace engine
