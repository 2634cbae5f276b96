#pragma once
// A demo part: while the finger is down, its object slides over the floor with the drag —
// sideways with the finger's x, forward and back with its y.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"

namespace game {

class DragMover : public engine::Component {
 public:
  float unitsPerScreenWidth = 8;  // world units moved by a drag across the whole screen

  void Update() override;

  static void Fields(engine::FieldList<DragMover>& f) {
    f.Add("unitsPerScreenWidth", &DragMover::unitsPerScreenWidth);
  }

 private:
  engine::Vec2 grabPointer_{0, 0};
  engine::Vec3 grabPosition_{0, 0, 0};
};

}  // namespace game
