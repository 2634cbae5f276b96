#pragma once
// One display car of the garage's row, on its holder object: the speed figure and rank of the
// car template it was copied from.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"

namespace game {

class GarageCar : public engine::Component {
 public:
  float speed = 0;    // the template's `level`; the speed bar shows four times it
  int rankStar = -1;  // the template's stars, 1 to 3
  bool locked = true;
  bool selected = false;

  static void Fields(engine::FieldList<GarageCar>& f);
};

}  // namespace game
