#pragma once
// A control that turns a sideways swipe over its rect into a call: a press that began on it
// and is released having moved at least `minDistance` of the screen's width sideways, more
// sideways than up or down, calls `onSwipeLeft` (the finger moved left) or `onSwipeRight`.
// A shorter or mostly upright movement calls nothing, so a tap on the area stays a tap.
#include "engine/core/Event.h"
#include "engine/core/FieldList.h"
#include "engine/ui/UiControl.h"

namespace engine {

class SwipeArea : public UiControl {
 public:
  Event onSwipeLeft;
  Event onSwipeRight;
  float minDistance = 0.08f;  // share of the screen's width

  static void Fields(FieldList<SwipeArea>& f) {
    f.Add("interactable", &SwipeArea::interactable);
    f.Add("onSwipeLeft", &SwipeArea::onSwipeLeft).Add("onSwipeRight", &SwipeArea::onSwipeRight);
    f.Add("minDistance", &SwipeArea::minDistance, AtLeast(0));
  }

 protected:
  void OnPointerDown(Vec2 point) override { start_ = point; }
  void OnPointerUp(Vec2 point, bool over) override;

 private:
  Vec2 start_{0, 0};
};

}  // namespace engine
