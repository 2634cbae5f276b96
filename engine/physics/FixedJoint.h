#pragma once
// Holds the two bodies in the relative pose they had when the joint joined the simulation.
#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint : public Joint {
 public:
  static void Fields(FieldList<FixedJoint>& f);
};

}  // namespace engine
