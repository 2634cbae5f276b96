/*
 * Builds the spinner afresh on each call from the clock alone, as a dark square with fading dots
 * over it, so no state is kept between frames.
 */
#include "engine/services/BusySpinner.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AppendBusySpinner(std::vector<OverlayQuad>& out, Vec2 screenSize, BusyIndicatorStyle style,
                       double seconds) {
  const float shortSide = std::min(screenSize.x, screenSize.y);
  const float radius = shortSide * (style == BusyIndicatorStyle::Large ? 0.08f : 0.04f);
  const float dot = radius * 0.35f;
  const Vec2 centre = screenSize * 0.5f;

  OverlayQuad backdrop;
  backdrop.min = centre - Vec2(radius * 1.6f);
  backdrop.max = centre + Vec2(radius * 1.6f);
  backdrop.color = {0, 0, 0, 0.45f};
  out.push_back(backdrop);

  // At 2.4 seconds this is floor(19.2) = 19, and 19 % 8 puts the head at dot 3.
  const int head = static_cast<int>(std::floor(seconds * kBusySpinnerDots)) % kBusySpinnerDots;
  for (int i = 0; i < kBusySpinnerDots; ++i) {
    const float angle = 6.2831853f * i / kBusySpinnerDots;  // clockwise from 12 o'clock
    const Vec2 at = centre + radius * Vec2(std::sin(angle), std::cos(angle));
    // Adding the dot count keeps the left side of % from going negative: with head 3, dot 5 is 6
    // behind and gets alpha 0.4.
    const int behind = (head - i + kBusySpinnerDots) % kBusySpinnerDots;  // 0 = the head
    OverlayQuad q;
    q.min = at - Vec2(dot * 0.5f);
    q.max = at + Vec2(dot * 0.5f);
    q.color = {1, 1, 1, 1 - 0.8f * behind / kBusySpinnerDots};
    out.push_back(q);
  }
}

}  // namespace engine
