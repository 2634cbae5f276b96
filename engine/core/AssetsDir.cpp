/*
 * Returns the assets folder path compiled in from a macro.
 */
#include "engine/core/AssetsDir.h"

namespace engine {

// DASHPILE_ASSETS_PATH must be defined when compiling this.
const char* AssetsDir() { return DASHPILE_ASSETS_PATH; }

}  // namespace engine
