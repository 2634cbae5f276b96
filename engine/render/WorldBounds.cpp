/*
 * Moves a box's eight corners through a matrix and grows a new box around them.
 */
#include "engine/render/WorldBounds.h"

namespace engine {

Bounds TransformBounds(const Bounds& local, const Mat4& localToWorld) {
  Vec3 lo = local.Min(), hi = local.Max();
  Bounds out;
  for (int i = 0; i < 8; ++i) {
    Vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    Vec3 p = Vec3(localToWorld * Vec4(corner, 1));
    if (i == 0) {
      // Starting at the first corner keeps the origin out.
      out = Bounds{p, Vec3(0)};
    } else {
      out.Encapsulate(p);
    }
  }
  return out;
}

}  // namespace engine
