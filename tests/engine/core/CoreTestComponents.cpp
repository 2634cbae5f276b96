/*
 * Defines the journal and destruction count as function-local statics, created on first use and
 * shared by every test in the process.
 */
#include "CoreTestComponents.h"

#include "engine/core/ComponentType.h"

namespace coretest {

std::vector<std::string>& Recorder::Journal() {
  static std::vector<std::string> journal;
  return journal;
}

int& Counted::Destructions() {
  static int count = 0;
  return count;
}

DASHPILE_COMPONENT(Recorder)
DASHPILE_COMPONENT(Counted)
DASHPILE_COMPONENT(Holder)
DASHPILE_COMPONENT(LateRecorder)
DASHPILE_COMPONENT(LateOnly)

}  // namespace coretest
