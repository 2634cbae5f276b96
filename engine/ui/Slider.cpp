/*
 * Turns a pointer position into a value, and the value into anchors for the fill and handle. A
 * press records its offset from the handle's centre and then takes the same route as a drag,
 * through SetNormalizedValue and SetValue. LateUpdate repeats UpdateVisuals, so a direct write to
 * value or the range shows up too, but without an event.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/ui/UiLayout.h"

namespace engine {

DASHPILE_COMPONENT(Slider)

float Slider::Constrain(float v) const {
  // The bounds are sorted because minValue may be the larger one, as in a slider running from 10
  // to 0.
  v = Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
  value = Constrain(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  const float before = value;
  SetValueWithoutNotify(v);
  if (value != before) onValueChanged.Invoke();
}

float Slider::NormalizedValue() const {
  if (std::abs(maxValue - minValue) < 1e-12f) return 0;
  // For a range from 10 to 0, a value of 4 gives (4 - 10) / (0 - 10) = 0.6.
  return Clamp01((Constrain(value) - minValue) / (maxValue - minValue));
}

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  const int axis = SlideAxis(direction);
  const bool reversed = SlideReversed(direction);
  if (RectTransform* fill = fillRect.Get()) {
    if (reversed)
      fill->SpanAlong(axis, 1 - t, 1);
    else
      fill->SpanAlong(axis, 0, t);
  }
  if (RectTransform* handle = handleRect.Get()) {
    const float at = reversed ? 1 - t : t;
    handle->SpanAlong(axis, at, at);
  }
}

UiRect Slider::SlideArea() const {
  if (const RectTransform* handle = handleRect.Get()) return ParentScreenRect(handle->Owner());
  if (const RectTransform* fill = fillRect.Get()) return ParentScreenRect(fill->Owner());
  return ScreenRectOf(Owner());
}

void Slider::OnPointerDown(Vec2 point) {
  dragOffset_ = 0;
  if (const RectTransform* handle = handleRect.Get()) {
    const UiRect h = handle->ScreenRect();
    // Taken by the handle: it keeps its place under the finger instead of jumping.
    if (h.Contains(point)) {
      const UiRect area = SlideArea();
      // Taken at 0.53 with the centre at 0.5, the offset is 0.03; the drag subtracts it, so the
      // handle stays at 0.5.
      dragOffset_ =
          SlideFraction(direction, area, point) - SlideFraction(direction, area, h.Center());
    }
  }
  OnPointerDrag(point);
}

void Slider::OnPointerDrag(Vec2 point) {
  // Tested on each drag, so a control disabled during a press keeps its value.
  if (!IsInteractive()) return;
  SetNormalizedValue(SlideFraction(direction, SlideArea(), point) - dragOffset_);
}

}  // namespace engine
