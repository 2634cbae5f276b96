/*
 * Applies the engine's component macro to the probe, whose callbacks are inline.
 */
#include "PhysicsProbe.h"

#include "engine/core/ComponentType.h"

namespace physicstest {

DASHPILE_COMPONENT(PhysicsProbe)

}  // namespace physicstest
