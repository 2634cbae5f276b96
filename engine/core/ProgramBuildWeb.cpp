#include "engine/core/ProgramBuild.h"

namespace engine {

// A page's code carries no build id: nothing is kept on its word there.
const std::string& ProgramBuild() {
  static const std::string none;
  return none;
}

}  // namespace engine
