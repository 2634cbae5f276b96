/*
 * Only the start and release points count, not the path between them, and the release may fall
 * outside the control.
 */
#include "engine/ui/SwipeArea.h"

#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "engine/ui/UiLayout.h"

namespace engine {

DASHPILE_COMPONENT(SwipeArea)

void SwipeArea::OnPointerUp(Vec2 point, bool) {
  const Vec2 moved = point - start_;
  const float needed = minDistance * ScreenSizeOf(GetWorld()).x;
  // On a 1000-pixel-wide screen 0.08 asks for about 80 pixels; an exact diagonal calls nothing.
  if (std::fabs(moved.x) < needed || std::fabs(moved.x) <= std::fabs(moved.y)) return;
  if (moved.x < 0)
    onSwipeLeft.Invoke();
  else
    onSwipeRight.Invoke();
}

}  // namespace engine
