#pragma once
// What the UI hands the renderer each frame: flat quads in screen pixels, drawn over the 3D
// view in list order. The UI fills it; the renderer only reads it.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

struct OverlayQuad {
  Vec2 min{0, 0}, max{0, 0};        // pixels, origin at the bottom left
  Vec2 uvMin{0, 0}, uvMax{1, 1};    // into the font atlas when `textured`
  Color color{1, 1, 1, 1};
  bool textured = false;            // false: plain colour; true: alpha from the font atlas
  // Radial fill: the part of the quad swept clockwise from 12 o'clock through this fraction
  // of a turn is drawn (1 = whole quad).
  float radialFill = 1;
};

// Single-channel glyph atlas; `version` changes when the pixels change.
struct OverlayAtlas {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;
  uint64_t version = 0;
};

class Overlay2D : public WorldSystem {
 public:
  explicit Overlay2D(World&) {}
  std::vector<OverlayQuad> quads;  // rebuilt by the UI every frame
  OverlayAtlas atlas;
};

}  // namespace engine
