/*
 * Applies DASHPILE_COMPONENT to Image, which has no methods defined out of line.
 */
#include "engine/ui/Image.h"

#include "engine/core/ComponentType.h"

namespace engine {

DASHPILE_COMPONENT(Image)

}  // namespace engine
