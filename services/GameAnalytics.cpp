/*
 * Forwards level and ad events to the analytics service, which is looked up from the given world
 * on each call, so no state is kept here.
 */
#include "services/GameAnalytics.h"

#include "engine/services/ServiceHub.h"

namespace game::analytics {

namespace {

engine::Analytics& Sdk(engine::World& world) {
  return engine::ServicesOf(world).GetAnalytics();
}

}  // namespace

std::string LevelName(int level) {
  return "Level" + std::to_string(level);
}

void Initialize(engine::World& world) {
  Sdk(world).Initialize();
}

void LevelStart(engine::World& world, int level, std::int64_t score) {
  Sdk(world).Progression(engine::ProgressionStatus::Start, LevelName(level), score);
}

// The level name is built as in LevelStart(), so both events of one level carry the same name.
void LevelEnd(engine::World& world, bool finished, int level, std::int64_t score) {
  Sdk(world).Progression(
      finished ? engine::ProgressionStatus::Complete : engine::ProgressionStatus::Fail,
      LevelName(level), score);
}

void AdShown(engine::World& world, engine::AnalyticsAdType type, const std::string& sdkName) {
  Sdk(world).AdEvent(engine::AnalyticsAdAction::Show, type, sdkName, "1");
}

}  // namespace game::analytics
