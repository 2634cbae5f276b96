#pragma once
// Pulls the anchors together while their distance is outside [minDistance, maxDistance]:
// F = spring * (excess) + damper * (speed apart). spring 0 stops pulling.
#include "engine/physics/Joint.h"

namespace engine {

class SpringJoint : public Joint {
 public:
  float spring = 10;      // N per metre
  float damper = 0.2f;    // N per metre per second
  float minDistance = 0;  // metres
  float maxDistance = 0;

  static void Fields(FieldList<SpringJoint>& f);
  // Current distance between the two anchors.
  float Distance() const;
};

}  // namespace engine
