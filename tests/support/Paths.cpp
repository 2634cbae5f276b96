/*
 * Hands out two path macros as plain C strings.
 */
#include "tests/support/Paths.h"

namespace testpaths {

const char* SourceDir() { return DASHPILE_SOURCE_PATH; }
const char* Binary() { return DASHPILE_BINARY_PATH; }

}  // namespace testpaths
