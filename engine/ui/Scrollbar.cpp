/*
 * Maps the value to the handle's span along the bar and a pointer position back to a value. The
 * handle can travel only 1 - size of the bar, so both mappings carry that factor. OnPointerDown
 * must set grip_ before it passes on to OnPointerDrag, because ValueAt subtracts the grip.
 * LateUpdate refreshes the handle without raising onValueChanged.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/ui/UiLayout.h"

namespace engine {

DASHPILE_COMPONENT(Scrollbar)

float Scrollbar::Constrain(float v) const {
  v = Clamp01(v);
  // Five steps have four gaps: 0.6 * 4 = 2.4 rounds to 2, giving 0.5. A single step would divide
  // by zero, hence the test.
  if (numberOfSteps > 1) {
    const float stops = static_cast<float>(numberOfSteps - 1);
    v = std::round(v * stops) / stops;
  }
  return v;
}

void Scrollbar::SetValueWithoutNotify(float v) {
  value = Constrain(v);
  UpdateVisuals();
}

void Scrollbar::SetValue(float v) {
  const float before = value;
  SetValueWithoutNotify(v);
  // Compared after snapping, so a drag that stays within one step raises no event.
  if (value != before) onValueChanged.Invoke();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect.Get();
  if (!handle) return;
  const float length = Clamp01(size);
  const float start = Constrain(value) * (1 - length);
  if (SlideReversed(direction))
    handle->SpanAlong(SlideAxis(direction), 1 - start - length, 1 - start);
  else
    handle->SpanAlong(SlideAxis(direction), start, start + length);
}

UiRect Scrollbar::BarArea() const {
  if (const RectTransform* handle = handleRect.Get()) return ParentScreenRect(handle->Owner());
  return ScreenRectOf(Owner());
}

float Scrollbar::ValueAt(Vec2 point) const {
  const float length = Clamp01(size);
  if (length >= 1) return value;  // a handle as long as the bar has nowhere to go
  const float at = SlideFraction(direction, BarArea(), point);
  // With size 0.2 and grip 0.5, a pointer at 0.7 gives (0.7 - 0.1) / 0.8 = 0.75. Results outside
  // 0..1 are clamped by SetValue.
  return (at - grip_ * length) / (1 - length);
}

void Scrollbar::OnPointerDown(Vec2 point) {
  const float length = Clamp01(size);
  const float start = Constrain(value) * (1 - length);
  const float at = SlideFraction(direction, BarArea(), point);
  // Taken by the handle it keeps its place under the finger; taken beside it, it centres there.
  grip_ = length > 0 && at >= start && at <= start + length ? (at - start) / length : 0.5f;
  OnPointerDrag(point);
}

void Scrollbar::OnPointerDrag(Vec2 point) {
  if (!IsInteractive()) return;
  SetValue(ValueAt(point));
}

}  // namespace engine
