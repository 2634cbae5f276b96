#pragma once
// A value between minValue and maxValue set by dragging along the slider. Pressing on the
// handle drags it from where it was taken; pressing elsewhere in the slide area moves the
// handle there first. The fill and handle rects (both optional) follow the value: the fill
// spans from the start edge to the value, the handle sits at it. The slide area is the
// handle's parent rect (or the fill's, or the slider's own when it has neither).
#include "engine/core/Event.h"
#include "engine/core/FieldList.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SlideDirection.h"
#include "engine/ui/UiControl.h"

namespace engine {

class Slider : public UiControl {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  SlideDirection direction = SlideDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Event onValueChanged;  // after every change of `value` made through SetValue or a drag

  // Clamps to the range (and rounds in whole-number mode); calls onValueChanged on a change.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0..1 through the range.
  float NormalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, Clamp01(t))); }
  // Moves the fill and handle to the value; runs each frame after the updates.
  void UpdateVisuals();
  // Screen pixels of the area the handle travels in.
  UiRect SlideArea() const;

  void LateUpdate() override { UpdateVisuals(); }

  static void Fields(FieldList<Slider>& f) {
    f.Add("interactable", &Slider::interactable).Add("minValue", &Slider::minValue);
    f.Add("maxValue", &Slider::maxValue).Add("value", &Slider::value);
    f.Add("wholeNumbers", &Slider::wholeNumbers).Add("direction", &Slider::direction);
    f.Add("fillRect", &Slider::fillRect).Add("handleRect", &Slider::handleRect);
    f.Add("onValueChanged", &Slider::onValueChanged);
  }

 protected:
  void OnPointerDown(Vec2 point) override;
  void OnPointerDrag(Vec2 point) override;

 private:
  float Constrain(float v) const;
  float dragOffset_ = 0;  // fraction between the handle's centre and where it was taken
};

}  // namespace engine
