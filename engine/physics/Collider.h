#pragma once
// Base of the collider shapes. A collider belongs to the nearest body at or above its object;
// with none it is static and follows its transform when that moves. Its layer is its object's.
// A trigger reports overlaps (OnTriggerEnter / OnTriggerExit) and pushes nothing.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class Rigidbody;
struct ColliderRecord;  // the Bullet side, inside engine/physics

// A collider's shape in its object's own axes, before the object's scale.
struct ColliderShape {
  enum Kind { Box, Sphere, Capsule } kind = Box;
  Vec3 size{1, 1, 1};   // box
  float radius = 0.5f;  // sphere, capsule
  float height = 2;     // capsule, end to end (at least 2 * radius)
  int direction = 1;    // capsule axis: 0 x, 1 y, 2 z

  static ColliderShape MakeBox(Vec3 size) {
    ColliderShape s;
    s.kind = Box;
    s.size = size;
    return s;
  }
  static ColliderShape MakeSphere(float radius) {
    ColliderShape s;
    s.kind = Sphere;
    s.radius = radius;
    return s;
  }
  static ColliderShape MakeCapsule(float radius, float height, int direction) {
    ColliderShape s;
    s.kind = Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
  }
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  std::shared_ptr<PhysicMaterial> material;  // null: the default surface
  Vec3 center{0, 0, 0};                      // in the object's own axes

  // World-space box around the collider.
  engine::Bounds Bounds() const;
  // The body this collider belongs to (null: static).
  Rigidbody* AttachedRigidbody() const;
  virtual ColliderShape Shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  template <class T>
  static void ColliderFields(FieldList<T>& f) {
    f.Add("isTrigger", &T::isTrigger).Add("material", &T::material).Add("center", &T::center);
  }

 private:
  friend struct ColliderRecord;
  friend struct PhysicsAccess;
  ColliderRecord* record_ = nullptr;
};

}  // namespace engine
