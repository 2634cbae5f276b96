// dashpile: windowed play, or a headless run of the same game.
#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "app/ScoresCommand.h"
#include "app/WindowedRun.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  auto options = app::ParseOptions(argc, argv, exitCode);
  if (!options) return exitCode;
  if (options->scores) return app::PrintScores(*options);
  return options->headless ? app::RunHeadless(*options) : app::RunWindowed(*options);
}
