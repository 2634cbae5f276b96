/*
 * Tracks whether a press is held, and forwards drags and the release only while it is.
 */
#include "engine/ui/UiControl.h"

namespace engine {

void UiControl::BeginPress(Vec2 point) {
  pressed_ = true;
  OnPointerDown(point);
}

void UiControl::DragPress(Vec2 point) {
  if (pressed_) OnPointerDrag(point);
}

void UiControl::EndPress(Vec2 point, bool over) {
  if (!pressed_) return;
  pressed_ = false;
  OnPointerUp(point, over);
}

}  // namespace engine
