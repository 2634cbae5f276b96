#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};  // full edge lengths, in the object's own axes

  static void Fields(FieldList<BoxCollider>& f);
  ColliderShape Shape() const override;
};

}  // namespace engine
