#pragma once
// A soft round spot drawn as one quad: centre plus two half-axes (a camera-facing puff has
// them along the screen, a shadow lies flat on the ground). The spot is opaque in the middle
// and fades to nothing at its rim over the outer `softness` of its radius.
#include "engine/core/Math.h"

namespace engine {

struct Sprite {
  Vec4 center{0, 0, 0, 0.5f};  // xyz world position; w softness 0..1
  Vec4 axisU{1, 0, 0, 0};      // xyz: half-axis to the quad's right edge
  Vec4 axisV{0, 1, 0, 0};      // xyz: half-axis to its top edge
  Color color{1, 1, 1, 1};
};

}  // namespace engine
