/*
 * Counts panel set-ups in a static, which outlives scene reloads, to decide in Start whether the
 * finger hints stay, then lets Update fade the arrows and time out the release finger.
 */
#include "screens/InGameUI.h"

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace game {

int InGameUI::showReleaseFingerCount = 0;

namespace {
constexpr int kSteerHintRuns = 2;
constexpr float kArrowFade = 5;   // seconds
constexpr float kFingerHint = 3;  // seconds
}  // namespace

void InGameUI::Start() {
  // Counts 1 and 2 return here with the hints left as they are; from 3 on they are hidden.
  if (++showReleaseFingerCount <= kSteerHintRuns) return;
  if (releaseFinger) releaseFinger->SetActive(false);
  if (dragFly) dragFly->SetActive(false);
}

void InGameUI::Update() {
  curTime += GetTime().deltaTime;
  // At 2.5 s of 5 alpha is 0.5; the clamp holds it at 0 once the time is up.
  const float alpha = std::clamp(1 - curTime / kArrowFade, 0.0f, 1.0f);
  if (left) {
    engine::Color c = left->color;
    c.a = alpha;
    left->color = c;
    if (right) right->color = c;
  }
  if (curTime > kFingerHint && releaseFinger) releaseFinger->SetActive(false);
}

void InGameUI::Fields(engine::FieldList<InGameUI>& f) {
  using C = InGameUI;
  f.Add("left", &C::left).Add("right", &C::right);
  f.Add("releaseFinger", &C::releaseFinger).Add("dragFly", &C::dragFly);
}

DASHPILE_COMPONENT(InGameUI)

}  // namespace game
