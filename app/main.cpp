// dashpile: windowed play, or a headless run of the same game.
#include <iostream>

#include "app/HeadlessRun.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  auto options = app::ParseOptions(argc, argv, exitCode);
  if (!options) return exitCode;
  if (options->headless) return app::RunHeadless(*options);
  std::cerr << "dashpile: the window is not available in this build yet; use --headless\n";
  return 1;
}
