/*
 * Turns away contexts below OpenGL 3.3; epoxy gives versions as major * 10 + minor, so 3.2 is 32.
 */
#include "engine/render/GlApi.h"

namespace engine::gl {

bool HasNeededVersion(std::string& error) {
  int version = epoxy_gl_version();
  if (version < 33) {
    error = "OpenGL 3.3 is needed, the context offers " + std::to_string(version / 10) + "." +
            std::to_string(version % 10);
    return false;
  }
  return true;
}

}  // namespace engine::gl
