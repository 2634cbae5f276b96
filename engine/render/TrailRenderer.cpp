/*
 * Lays world-space points as the object moves and turns them into coloured edge vertices.
 * LateUpdate drops expired points and may add one; BuildStrip reads what remains without changing
 * it. A pause in emission is carried by broken_ to the next point, whose newStrip flag keeps
 * directions from being taken across the gap.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {

void TrailRenderer::OnEnable() {
  // A trail switched back on starts a new strip rather than bridging the gap.
  points_.clear();
  broken_ = true;
}

void TrailRenderer::LateUpdate() {
  double now = GetTime().time;
  std::erase_if(points_, [&](const Point& p) { return now - p.time > lifetime; });
  if (!points_.empty()) points_.front().newStrip = true;  // its predecessor has gone
  if (!emitting) {
    broken_ = true;
    return;
  }
  Vec3 here = Owner().Position();
  // Distance counts from the last laid point, not the last frame: with a minimum of 0.2, two
  // straight steps of 0.15 lay a point on the second.
  if (broken_ || points_.empty() ||
      glm::distance(points_.back().position, here) >= minVertexDistance) {
    points_.push_back({here, now, broken_});
    broken_ = false;
  }
}

void TrailRenderer::BuildStrip(std::vector<Vec3>& positions, std::vector<Color>& colors) const {
  positions.clear();
  colors.clear();
  if (points_.size() < 2) return;
  double now = GetTime().time;
  for (size_t i = 0; i < points_.size(); ++i) {
    // The direction of travel, from the neighbours on the same strip.
    const bool joinedAhead = i + 1 < points_.size() && !points_[i + 1].newStrip;
    Vec3 ahead = points_[joinedAhead ? i + 1 : i].position;
    Vec3 behind = points_[i == 0 || points_[i].newStrip ? i : i - 1].position;
    Vec3 along{ahead.x - behind.x, 0, ahead.z - behind.z};
    // Level and at right angles to the travel: moving along +z gives +x. A point with no
    // horizontal travel falls back to the x axis.
    Vec3 side =
        glm::length(along) > 1e-6f ? glm::normalize(Vec3(along.z, 0, -along.x)) : Vec3(1, 0, 0);
    Vec3 p = points_[i].position + Vec3(0, lift, 0);
    positions.push_back(p - side * (width * 0.5f));
    positions.push_back(p + side * (width * 0.5f));
    // With a lifetime of 5, a point 2 seconds old has age 0.4 and keeps 0.6 of its alpha, so 0.8
    // becomes 0.48.
    float age = lifetime > 0 ? float((now - points_[i].time) / lifetime) : 1.0f;
    Color c = color;
    c.a *= Clamp01(1 - age);
    colors.push_back(c);
    colors.push_back(c);
  }
}

void TrailRenderer::Fields(FieldList<TrailRenderer>& f) {
  f.Add("width", &TrailRenderer::width, AtLeast(0));
  f.Add("lifetime", &TrailRenderer::lifetime, AtLeast(0));
  f.Add("color", &TrailRenderer::color);
  f.Add("minVertexDistance", &TrailRenderer::minVertexDistance);
  f.Add("lift", &TrailRenderer::lift);
  f.Add("emitting", &TrailRenderer::emitting);
  f.Method("Clear", &TrailRenderer::Clear);
  f.Method("StartEmitting", &TrailRenderer::StartEmitting);
  f.Method("StopEmitting", &TrailRenderer::StopEmitting);
}

DASHPILE_COMPONENT(TrailRenderer)

}  // namespace engine
