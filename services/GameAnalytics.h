#pragma once
// The analytics calls the game makes: the stage's initialisation and progression events (a
// level started, and at game end completed or failed, each with the score) and the ad
// manager's ad events. Level names are "Level" and the level number: "Level7".
#include <cstdint>
#include <string>

#include "engine/services/Analytics.h"

namespace engine {
class World;
}

namespace game::analytics {

std::string LevelName(int level);
void Initialize(engine::World& world);
void LevelStart(engine::World& world, int level, std::int64_t score);
void LevelEnd(engine::World& world, bool finished, int level, std::int64_t score);
// An advertisement shown: `sdkName` is "AudienceNetwork" or "maxSDK"; the placement is "1".
void AdShown(engine::World& world, engine::AnalyticsAdType type, const std::string& sdkName);

}  // namespace game::analytics
