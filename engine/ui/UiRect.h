#pragma once
// An axis-aligned rectangle of the UI: in screen pixels (origin at the bottom left) or in a
// canvas's reference units, depending on who holds it.
#include "engine/core/Math.h"

namespace engine {

struct UiRect {
  Vec2 min{0, 0}, max{0, 0};

  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  // Edges count as inside, so two touching controls both claim their shared edge; the
  // topmost wins anyway.
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

}  // namespace engine
