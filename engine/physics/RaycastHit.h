#pragma once
// One ray hit: where, how far along the ray, and what was hit.
#include "engine/core/Math.h"

namespace engine {

class Object;
class Collider;
class Rigidbody;

struct RaycastHit {
  Vec3 point{0, 0, 0};
  float distance = 0;    // from the ray's origin, in world units
  Vec3 normal{0, 1, 0};  // surface normal at the hit, unit length
  Collider* collider = nullptr;
  Object* object = nullptr;        // the collider's own object
  Rigidbody* rigidbody = nullptr;  // the collider's body, null for a static collider
};

}  // namespace engine
