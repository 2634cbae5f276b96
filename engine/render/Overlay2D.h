#pragma once
// What the UI hands the renderer each frame: flat quads in screen pixels, drawn over the 3D
// view in list order. The UI fills it; the renderer only reads it. A quad may be cut to a
// shape (rounded corners, a disc, a heart, a star, a triangle), hollowed to an outline and
// turned about a point; edges of shapes are smoothed over one pixel.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

enum class QuadShape : uint8_t { Rect, Ellipse, Heart, Star, Triangle };

struct OverlayQuad {
  Vec2 min{0, 0}, max{0, 0};      // pixels, origin at the bottom left
  Vec2 uvMin{0, 0}, uvMax{1, 1};  // into the font atlas when `textured`
  Color color{1, 1, 1, 1};
  bool textured = false;  // false: plain colour; true: alpha from the font atlas
  // Radial fill: the part of the quad swept clockwise from 12 o'clock through this fraction
  // of a turn is drawn (1 = whole quad).
  float radialFill = 1;
  QuadShape shape = QuadShape::Rect;
  float cornerRadius = 0;  // pixels, rect corners (at most half the shorter side)
  float lineWidth = 0;     // pixels; above 0 only a band this wide inside the edge is drawn
  float angle = 0;         // radians, counter-clockwise about `pivot`
  Vec2 pivot{0, 0};        // pixels

  // Drawn as the plain rectangle, every pixel whose centre it holds at full strength.
  bool PlainRect() const { return shape == QuadShape::Rect && cornerRadius <= 0 && lineWidth <= 0; }
  // A screen pixel point in the quad's own unturned pixels.
  Vec2 Unturn(Vec2 p) const {
    if (angle == 0) return p;
    const float c = std::cos(-angle), s = std::sin(-angle);
    const Vec2 d = p - pivot;
    return pivot + Vec2(c * d.x - s * d.y, s * d.x + c * d.y);
  }
};

// Single-channel glyph atlas; `version` changes when the pixels change. Row 0 of `alpha` is
// v = 0 (so a glyph quad's uvMin.y, at its bottom edge, is the larger v).
struct OverlayAtlas {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;
  uint64_t version = 0;
  bool pointSampling = false;  // sample texels unfiltered (nearest), switchable any frame
};

// Whether the radial fill of `q` covers the pixel point `p`: p's angle about the quad's centre,
// measured in the quad's own 0..1 coordinates, clockwise from straight up, is under
// radialFill turns. The same rule for every renderer.
inline bool RadialFillCovers(const OverlayQuad& q, Vec2 p) {
  if (q.radialFill >= 1) return true;
  if (q.radialFill <= 0) return false;
  const Vec2 size = q.max - q.min;
  if (size.x <= 0 || size.y <= 0) return false;
  const Vec2 d = (q.Unturn(p) - q.min) / size - Vec2(0.5f, 0.5f);
  float turns = std::atan2(d.x, d.y) / 6.2831853f;  // clockwise from up, -0.5..0.5
  if (turns < 0) turns += 1;
  return turns < q.radialFill;
}

// Signed distance in pixels from the pixel point `p` to the edge of the quad's shape, negative
// inside. The overlay shader computes the same, term for term.
float QuadShapeDistance(const OverlayQuad& q, Vec2 p);
// How much of the pixel at `p` the shape covers, 0..1 (its outline band only, when hollow).
float QuadShapeCoverage(const OverlayQuad& q, Vec2 p);

class Overlay2D : public WorldSystem {
 public:
  explicit Overlay2D(World&) {}
  std::vector<OverlayQuad> quads;  // rebuilt by the UI every frame
  OverlayAtlas atlas;
};

}  // namespace engine
