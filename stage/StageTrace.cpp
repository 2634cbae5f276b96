// The "stage" key of headless traces: the run's counters and the course cursor, or null in a
// scene without a stage.
#include "course/Course.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/store/StoreSystem.h"
#include "stage/StageManager.h"

namespace game {

namespace {

// Gives null when the manager's endLine handle yields no object. A line that exists but is
// switched off still reports its position, with active false, so readers must check both.
nlohmann::json DescribeEndLine(const StageManager& s) {
  const engine::Object* line = s.endLine.Get();
  if (!line) return nullptr;
  const engine::Vec3 p = line->Position();
  return {{"x", p.x}, {"y", p.y}, {"z", p.z}, {"active", line->ActiveInHierarchy()}};
}

// Takes the first StageManager found. The score, distanceScore and LevelRatio values are static,
// shared by all managers rather than held by this one, and bestScore is read from the world's
// store.
nlohmann::json DescribeStage(engine::World& world) {
  auto* s = world.FindFirst<StageManager>();
  if (!s) return nullptr;
  // The key names are a contract: AutopilotGameTest reads saveMeCount and saveMeNeedCoin by name.
  // Both branches of course are wrapped in json because a name and nullptr share no common type
  // for the conditional.
  return {
      {"level", s->level},
      {"score", StageManager::score},
      {"distanceScore", StageManager::distanceScore},
      {"levelRatio", StageManager::LevelRatio},
      {"levelEnd", s->levelEnd},
      {"isEndless", s->isEndless},
      {"isFeverTime", s->isFeverTime},
      {"pause", s->pause},
      {"pauseEnd", s->pauseEnd},
      {"pauseTime", s->pauseTime},
      {"progress", s->Progress()},
      {"aliveZ", s->aliveZ},
      {"riderZ", s->RiderZ()},
      {"endLine", DescribeEndLine(*s)},
      {"exInterstitialTime", s->exInterstitialime},
      {"currentCourseZ", s->currentCourseZ},
      {"nowCross", s->nowCross},
      {"currentCourseIndex", s->currentCourseIndex},
      {"course", s->currentCourse ? nlohmann::json(s->currentCourse->Owner().Name())
                                  : nlohmann::json(nullptr)},
      {"stretches", s->StretchesLaid()},
      {"saveMeCount", s->saveMeCount},
      {"saveMeNeedCoin", s->saveMeNeedCoin},
      {"bestScore", engine::StoreOf(world).GetInt(StageManager::kBestScore)},
  };
}

// Constructing this static object ties the key to the function, which nothing here calls directly.
const engine::TraceKey stageKey("stage", DescribeStage);

}  // namespace

}  // namespace game
