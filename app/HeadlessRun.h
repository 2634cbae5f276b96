#pragma once
#include "app/Options.h"

namespace app {

// Runs the frame loop with a fixed frame time, scripted input and a trace. Returns the exit
// code; problems with the inputs are reported on stderr.
int RunHeadless(const Options& options);

}  // namespace app
