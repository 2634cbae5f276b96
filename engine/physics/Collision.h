#pragma once
// What a contact report carries. Reports are collected during the physics step and delivered
// after it; the pointers stay valid for the duration of the callback.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;
class Collider;
class Rigidbody;

struct ContactPoint {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};  // unit, pointing from the other collider towards this one
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  float separation = 0;  // negative while the two overlap
};

// Handed to OnCollisionEnter of the components on one side of a pair that began touching.
struct Collision {
  Ref<Object> gameObject;              // the other body's object, or the other collider's
  Collider* collider = nullptr;        // the other collider
  Rigidbody* rigidbody = nullptr;      // the other collider's body; null for a static collider
  std::vector<ContactPoint> contacts;  // the first point first
  Vec3 impulse{0, 0, 0};               // total impulse this side received from the pair this step
  Vec3 relativeVelocity{0, 0, 0};      // other's velocity minus this side's, at the first point,
                                       // before the step resolved the contact
};

}  // namespace engine
