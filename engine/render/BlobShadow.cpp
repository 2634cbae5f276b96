#include "engine/render/BlobShadow.h"

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"

namespace engine {

namespace {
// A low sun would throw the spot far from its object; past this slope it stops following.
constexpr float kMaxSlope = 1.5f;
// Lateral axes shorter than this (a caster seen exactly edge-on) fall back to world axes.
constexpr float kTiny = 1e-4f;

Vec3 Flat(Vec3 v, Vec3 fallback) {
  v.y = 0;
  float l = glm::length(v);
  return l > kTiny ? v / l : fallback;
}
}  // namespace

bool BlobShadow::Spot(Vec3 lightDirection, Sprite& out) const {
  // Where the object is drawn (between physics steps), so the shadow moves with it.
  const Mat4 pose = Owner().DrawMatrix();
  const Vec3 at = Vec3(pose[3]);
  const float height = at.y - groundHeight;
  if (height < -0.5f || fadeHeight <= 0 || height >= fadeHeight) return false;
  const float rise = Clamp01(std::max(height, 0.0f) / fadeHeight);
  const float alpha = Clamp01(opacity) * (1 - rise);
  if (alpha <= 0) return false;

  // Where a ray along the light from the object's centre meets the ground.
  Vec3 ground{at.x, groundHeight + lift, at.z};
  if (lightDirection.y < -kTiny) {
    Vec3 slope = Vec3(lightDirection.x, 0, lightDirection.z) / -lightDirection.y;
    if (glm::length(slope) > kMaxSlope) slope *= kMaxSlope / glm::length(slope);
    ground += slope * std::max(height, 0.0f);
  }
  const float grow = 1 + rise;
  const Vec3 right = Flat(Vec3(pose[0]), Vec3(1, 0, 0));
  const Vec3 forward = Flat(Vec3(pose[2]), Vec3(0, 0, 1));
  out.center = Vec4(ground, Clamp01(softness));
  out.axisU = Vec4(right * (0.5f * size.x * glm::length(Vec3(pose[0])) * grow), 0);
  out.axisV = Vec4(forward * (0.5f * size.y * glm::length(Vec3(pose[2])) * grow), 0);
  out.color = Color(0, 0, 0, alpha);
  return true;
}

void BlobShadow::Fields(FieldList<BlobShadow>& f) {
  f.Add("size", &BlobShadow::size, AtLeast(0));
  f.Add("opacity", &BlobShadow::opacity, Between(0, 1));
  f.Add("softness", &BlobShadow::softness, Between(0, 1));
  f.Add("groundHeight", &BlobShadow::groundHeight);
  f.Add("fadeHeight", &BlobShadow::fadeHeight, Above(0));
  f.Add("lift", &BlobShadow::lift, AtLeast(0));
}

DASHPILE_COMPONENT(BlobShadow)

}  // namespace engine
