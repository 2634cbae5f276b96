#pragma once
// The six planes of a camera's view volume, taken from its view-projection matrix, for
// dropping what the camera cannot see before it is sent to the GPU.
#include "engine/core/Math.h"

namespace engine {

class Frustum {
 public:
  explicit Frustum(const Mat4& viewProjection);
  // False only when the box lies wholly outside one of the planes (a box that straddles a
  // corner may pass: it is drawn and clipped).
  bool Intersects(const Bounds& box) const;
  bool Intersects(Vec3 center, float radius) const;

 private:
  Vec4 planes_[6];  // xyz inward normal, w offset: inside when dot(n, p) + w >= 0
};

}  // namespace engine
