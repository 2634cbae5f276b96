#include "riders/CustomFixedJoint.h"

#include "engine/core/ComponentType.h"

namespace game {

void CustomFixedJoint::Start() {
  if (dest) dist = dest->Position() - Owner().Position();
}

// The offset is added, not subtracted: an object that starts on one side of dest ends up the
// same distance away on the other side. Riders were tuned with it this way.
void CustomFixedJoint::FixedUpdate() {
  if (dest) Owner().SetPosition(dest->Position() + dist);
}

DASHPILE_COMPONENT(CustomFixedJoint)

}  // namespace game
