/*
 * Enters a collider into the physics backend while it is enabled and takes it out when disabled.
 * The two queries work from the scene's objects, so bounds follow the present transform and fields
 * without waiting for a sync.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/physics/PhysicsBackend.h"

namespace engine {

void Collider::OnEnable() {
  BackendOf(*this)->AddCollider(*this);
}

void Collider::OnDisable() {
  BackendOf(*this)->RemoveCollider(*this);
}

// The nearest body in the simulation at or above this object (what the next step will use).
Rigidbody* Collider::AttachedRigidbody() const {
  // A body without a record is passed over and the search goes on upward.
  for (const Object* o = &Owner(); o; o = o->Parent())
    if (auto* rb = o->GetComponent<Rigidbody>(); rb && PhysicsAccess::Record(*rb)) return rb;
  return nullptr;
}

engine::Bounds Collider::Bounds() const {
  const ColliderShape s = Shape();
  const Object& o = Owner();
  const Mat4 m = o.LocalToWorld();
  const Vec3 scale = glm::abs(o.LossyScale());
  const Vec3 c = Vec3(m * Vec4(center, 1));
  switch (s.kind) {
    case ColliderShape::Sphere: {
      // A sphere stays round under uneven scale, so the largest axis sets its radius.
      const float r = std::abs(s.radius) * std::max({scale.x, scale.y, scale.z});
      return {c, Vec3(2 * r)};
    }
    case ColliderShape::Capsule: {
      const int d = std::clamp(s.direction, 0, 2);
      const float r = std::abs(s.radius) * std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
      // Half the straight part between the cap centers. Radius 0.5 and height 2 along y, scaled by
      // 3 on y, give 3 - 0.5 = 2.5; a capsule too short for its caps gives 0, a sphere.
      const float half = std::max(std::abs(s.height) * scale[d] * 0.5f - r, 0.0f);
      Vec3 axis(0);
      axis[d] = 1;
      const Vec3 along = o.Rotation() * axis * half;
      engine::Bounds b = engine::Bounds::FromMinMax(glm::min(c - along, c + along),
                                                    glm::max(c - along, c + along));
      b.size += Vec3(2 * r);
      return b;
    }
    case ColliderShape::Box:
    default: {
      const Vec3 half = glm::abs(s.size) * 0.5f;
      engine::Bounds b{c, Vec3(0)};
      for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs, so 0 to 7 visit all eight corners.
        const Vec3 corner = center + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                          i & 4 ? half.z : -half.z);
        b.Encapsulate(Vec3(m * Vec4(corner, 1)));
      }
      return b;
    }
  }
}

}  // namespace engine
