/*
 * Registers the component; its one field lives in the header.
 */
#include "riders/CharacterInfo.h"

#include "engine/core/ComponentType.h"

namespace game {

DASHPILE_COMPONENT(CharacterInfo)

}  // namespace game
