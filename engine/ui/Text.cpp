/*
 * Resolves which font a text draws with: its own, else the default.
 */
#include "engine/ui/Text.h"

#include "engine/core/ComponentType.h"

namespace engine {

DASHPILE_COMPONENT(Text)

Font* Text::DrawFont() const {
  return font ? font.get() : Font::Default().get();
}

}  // namespace engine
