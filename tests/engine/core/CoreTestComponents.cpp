#include "CoreTestComponents.h"

#include "engine/core/ComponentType.h"

namespace coretest {

std::vector<std::string>& Recorder::Journal() {
  static std::vector<std::string> journal;
  return journal;
}

DASHPILE_COMPONENT(Recorder)
DASHPILE_COMPONENT(Holder)
DASHPILE_COMPONENT(LateRecorder)
DASHPILE_COMPONENT(LateOnly)

}  // namespace coretest
