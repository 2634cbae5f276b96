#include "engine/render/GlApi.h"

namespace engine::gl {

// The window asks the browser for WebGL 2 and gets none otherwise: every context here is ES 3.0.
bool HasNeededVersion(std::string&) {
  return true;
}

}  // namespace engine::gl
