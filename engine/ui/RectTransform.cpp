/*
 * Does the anchor arithmetic of a rect and leaves its placement on screen to the layout functions.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace engine {

DASHPILE_COMPONENT(RectTransform)

UiRect RectTransform::ScreenRect() const {
  return ScreenRectOf(Owner());
}

UiRect RectTransform::ScreenRect(Vec2 screenSize) const {
  bool found = false;
  UiFrame frame = FrameOf(Owner(), screenSize, &found);
  return found ? frame.Screen() : UiRect{};
}

// Anchors 0.25 and 0.75 in a parent 200 wide with a sizeDelta of 10 give 0.5 * 200 + 10 = 110.
Vec2 RectTransform::SizeIn(Vec2 parentSize) const {
  return (anchorMax - anchorMin) * parentSize + sizeDelta;
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

// sizeDelta and anchoredPosition are left alone, so a handle spanned with lo equal to hi keeps its
// own size.
void RectTransform::SpanAlong(int axis, float lo, float hi) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchorMin[axis] = lo;
  anchorMax[axis] = hi;
}

}  // namespace engine
