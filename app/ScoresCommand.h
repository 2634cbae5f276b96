#pragma once
// `dashpile --scores`: the best scores of the local leaderboard, printed to standard output.
#include "app/Options.h"

namespace app {

int PrintScores(const Options& options);

}  // namespace app
