/*
 * Lists only the shared joint fields; this joint adds none.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/core/ComponentType.h"

namespace engine {

DASHPILE_COMPONENT(FixedJoint)

void FixedJoint::Fields(FieldList<FixedJoint>& f) {
  JointFields(f);
}

}  // namespace engine
