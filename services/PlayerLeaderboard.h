#pragma once
// The game's leaderboard: the board "dashpilerank", the sign-in of the local user when a stage
// starts, and the report of a new best score at game end. Both results are only logged.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/Leaderboard.h"

namespace engine {
class Component;
class World;
}  // namespace engine

namespace game::leaderboard {

constexpr const char* kBoard = "dashpilerank";

// Signs the local user in unless signed in already; on success logs "Username: ...\nUser ID:
// ...\nIsUnderage: True|False". The answer is dropped if `owner` is gone by then.
void SignInLocalUser(engine::Component& owner);
// Reports `score`; logs "Reported score successfully" or "Failed to report score".
void ReportScore(engine::Component& owner, std::int64_t score);
// The best scores of the board as lines for a terminal, best first.
std::vector<std::string> BestScoreLines(engine::World& world, int count);

}  // namespace game::leaderboard
