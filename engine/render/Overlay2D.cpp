/*
 * Works out how far a screen point lies from the edge of a UI quad's shape, and from that how much
 * of the pixel there is covered. Coverage asks for the distance; the distance turns the point back
 * into the quad's unturned frame, centres it and hands it to the formula for the shape. Nothing is
 * stored between calls.
 */
#include "engine/render/Overlay2D.h"

#include <algorithm>

namespace engine {

namespace {

float Sign(float v) {
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

// With a half size of (10, 5) and r = 2, the point (12, 0) gives q = (4, -3), so 4 + 0 - 2 = 2
// pixels outside.
float RoundedBox(Vec2 p, Vec2 half, float r) {
  const Vec2 q = glm::abs(p) - half + Vec2(r, r);
  return glm::length(glm::max(q, Vec2(0, 0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// The heart's tip at the origin, its lobes reaching up to y = 1.104 and out to x = ±0.604.
float Heart(Vec2 p) {
  p.x = std::abs(p.x);
  if (p.y + p.x > 1) return glm::length(p - Vec2(0.25f, 0.75f)) - 0.35355339f;
  const float a = glm::dot(p - Vec2(0, 1), p - Vec2(0, 1));
  const Vec2 b = p - 0.5f * std::max(p.x + p.y, 0.0f);
  return std::sqrt(std::min(a, glm::dot(b, b))) * Sign(p.x - p.y);
}

// Five points, the top one up, outer radius 1, inner radius `inner`.
float Star(Vec2 p, float inner) {
  const Vec2 k1{0.809016994f, -0.587785252f};
  const Vec2 k2{-k1.x, k1.y};
  p.x = std::abs(p.x);
  // Mirroring across k1 and k2 folds the five points onto one, so a single edge from tip to inner
  // corner is enough to measure.
  p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
  p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
  p.x = std::abs(p.x);
  p.y -= 1;
  const Vec2 ba = inner * Vec2(-k1.y, k1.x) - Vec2(0, 1);
  const float h = Clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(p - ba * h) * Sign(p.y * ba.x - p.x * ba.y);
}

float Cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// Apex at the top middle, base along the bottom edge.
float Triangle(Vec2 p, Vec2 half) {
  const Vec2 p0{0, half.y}, p1{half.x, -half.y}, p2{-half.x, -half.y};
  const Vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  const Vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  const Vec2 pq0 = v0 - e0 * Clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
  const Vec2 pq1 = v1 - e1 * Clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
  const Vec2 pq2 = v2 - e2 * Clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
  const float s = Sign(Cross(e0, e2));
  const float d = std::min({glm::dot(pq0, pq0), glm::dot(pq1, pq1), glm::dot(pq2, pq2)});
  // Positive only when the point is on the inner side of all three edges; s makes that hold for
  // either winding.
  const float inside = std::min({s * Cross(v0, e0), s * Cross(v1, e1), s * Cross(v2, e2)});
  return -std::sqrt(d) * Sign(inside);
}

}  // namespace

float QuadShapeDistance(const OverlayQuad& q, Vec2 p) {
  const Vec2 half = (q.max - q.min) * 0.5f;
  const Vec2 d = q.Unturn(p) - (q.min + half);
  const float shorter = std::min(half.x, half.y);
  switch (q.shape) {
    case QuadShape::Rect:
      return RoundedBox(d, half, Clamp(q.cornerRadius, 0.0f, shorter));
    case QuadShape::Ellipse:
      // Exact on circles; on ellipses near enough for a one-pixel edge.
      return (glm::length(d / half) - 1) * shorter;
    case QuadShape::Heart: {
      const float s = std::min(half.x / 0.604f, half.y / 0.552f);
      return Heart(d / s + Vec2(0, 0.552f)) * s;
    }
    case QuadShape::Star: {
      // At radius 1 the star spans -0.809 to 1 in y, so the centre of its box sits 0.0955 above
      // the origin.
      const float s = std::min(half.x / 0.951f, half.y / 0.905f);
      return Star(d / s + Vec2(0, 0.0955f), 0.45f) * s;
    }
    case QuadShape::Triangle:
      return Triangle(d, half);
  }
  return 0;
}

float QuadShapeCoverage(const OverlayQuad& q, Vec2 p) {
  const float d = QuadShapeDistance(q, p);
  float c = Clamp01(0.5f - d);
  // With lineWidth 3, d = -1.5 gives full strength, d = -3 half and d = -4 none.
  if (q.lineWidth > 0) c *= Clamp01(0.5f + d + q.lineWidth);
  return c;
}

}  // namespace engine
