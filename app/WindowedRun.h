#pragma once
#include "app/Options.h"

namespace app {

// Opens the window and plays until it is closed. Returns the exit code.
int RunWindowed(const Options& options);

}  // namespace app
