#include "engine/render/Frustum.h"

namespace engine {

Frustum::Frustum(const Mat4& m) {
  // A clip-space point is inside when -w <= x, y, z <= w; each bound is a plane in world
  // space made of the matrix's rows.
  Vec4 row[4];
  for (int i = 0; i < 4; ++i) row[i] = Vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
  for (int axis = 0; axis < 3; ++axis) {
    planes_[axis * 2] = row[3] + row[axis];
    planes_[axis * 2 + 1] = row[3] - row[axis];
  }
  for (Vec4& p : planes_) {
    float length = glm::length(Vec3(p));
    if (length > 0) p /= length;
  }
}

bool Frustum::Intersects(const Bounds& box) const {
  Vec3 c = box.center, e = box.Extents();
  for (const Vec4& p : planes_) {
    // The box's reach towards the plane's inside, from its centre.
    float reach = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
    if (glm::dot(Vec3(p), c) + p.w + reach < 0) return false;
  }
  return true;
}

bool Frustum::Intersects(Vec3 center, float radius) const {
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), center) + p.w + radius < 0) return false;
  return true;
}

}  // namespace engine
