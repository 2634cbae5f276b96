#pragma once
// A handle of `size` (fraction of the bar) whose position along the bar is `value`, 0..1.
// Dragging moves the handle from where it was taken; pressing beside it centres it on the
// pointer first. With numberOfSteps above 1 the value snaps to that many evenly spaced stops.
// The bar's area is the handle's parent rect, or the scroll bar's own rect.
#include "engine/core/Event.h"
#include "engine/core/FieldList.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SlideDirection.h"
#include "engine/ui/UiControl.h"

namespace engine {

class Scrollbar : public UiControl {
 public:
  float value = 0;
  float size = 0.2f;
  int numberOfSteps = 0;
  SlideDirection direction = SlideDirection::LeftToRight;
  Ref<RectTransform> handleRect;
  Event onValueChanged;

  // Clamps to 0..1 and snaps to the steps; calls onValueChanged on a change.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void UpdateVisuals();
  UiRect BarArea() const;

  void LateUpdate() override { UpdateVisuals(); }

  static void Fields(FieldList<Scrollbar>& f) {
    f.Add("interactable", &Scrollbar::interactable).Add("value", &Scrollbar::value);
    f.Add("size", &Scrollbar::size).Add("numberOfSteps", &Scrollbar::numberOfSteps);
    f.Add("direction", &Scrollbar::direction).Add("handleRect", &Scrollbar::handleRect);
    f.Add("onValueChanged", &Scrollbar::onValueChanged);
  }

 protected:
  void OnPointerDown(Vec2 point) override;
  void OnPointerDrag(Vec2 point) override;

 private:
  float Constrain(float v) const;
  float ValueAt(Vec2 point) const;  // the value that puts the handle's grip under `point`
  float grip_ = 0.5f;               // where along the handle (0..1) the press holds it
};

}  // namespace engine
