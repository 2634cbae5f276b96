/*
 * Makes PaintPart known to the engine as a component type.
 */
#include "economy/PaintPart.h"

#include "engine/core/ComponentType.h"

namespace game {

DASHPILE_COMPONENT(PaintPart)

}  // namespace game
