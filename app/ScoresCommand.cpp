/*
 * Opens the store and services in a bare world, without a Session, so no scene is loaded, and
 * prints up to ten lines from the local leaderboard.
 */
#include "app/ScoresCommand.h"

#include <iostream>

#include "app/Session.h"
#include "engine/core/World.h"
#include "services/PlayerLeaderboard.h"

namespace app {

namespace {

constexpr int kShown = 10;

}  // namespace

int PrintScores(const Options& options) {
  engine::World world;
  OpenStoreAndServices(world, options);
  const auto lines = game::leaderboard::BestScoreLines(world, kShown);
  std::cout << "Best scores on " << game::leaderboard::kBoard << ":\n";
  if (lines.empty()) std::cout << "  none yet\n";
  for (const std::string& line : lines) std::cout << line << "\n";
  return 0;
}

}  // namespace app
