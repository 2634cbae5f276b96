#pragma once
// A directional light shining along its object's forward (+z).
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"

namespace engine {

class Light : public Component {
 public:
  Color color{1, 1, 1, 1};
  float intensity = 1;

  Vec3 Direction() const;  // unit, the way the light travels
  static void Fields(FieldList<Light>& f);
};

}  // namespace engine
