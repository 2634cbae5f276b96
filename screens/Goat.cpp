/*
 * Registers the marker component, which has no fields or behaviour of its own.
 */
#include "screens/Goat.h"

#include "engine/core/ComponentType.h"

namespace game {

DASHPILE_COMPONENT(Goat)

}  // namespace game
