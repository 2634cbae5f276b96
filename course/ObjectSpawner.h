#pragma once
// Fills a range [begin, end] of the road with rows of copies of its templates. A row sits on
// one z line and holds one or more objects on distinct lanes; a random gap (which may follow
// the difficulty) separates it from the next. Templates are the CourseObjects among the
// spawner's own children, or among the objects under `spawnObjectsRoot`. The copies are made
// switched off under the streaming root, which brings them to life as the car comes near.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class vehicleController;
class CourseObject;
class StageManager;

class ObjectSpawner : public engine::Component {
 public:
  // --- gaps between rows ---
  float betweenDistanceMin = 0, betweenDistanceMax = 0;  // when the difficulty is not used
  bool useLevelDifficulty = false;
  engine::Vec2 betweenDistanceEasy{0, 0}, betweenDistanceHard{0, 0};  // (min, max)
  // --- lanes ---
  float lineWidth = 0;       // x between neighbouring lanes
  int lineCount = 1;         // raised to 1 when below
  float lineRandWidth = 0;   // x jitter, uniform in +-half of it
  float lineRandHeight = 0;  // z jitter, uniform in +-half of it
  bool useIineDifficulty = false;  // move the four lane values toward the hard ones, once
  float lineWidthHard = 0;
  int lineCountHard = 1;
  float lineRandWidthHard = 0, lineRandHeightHard = 0;
  std::vector<int> sameLineObjectCountList;  // candidate row sizes; empty: always 1
  // --- the range ---
  float noSpawnBeginDist = 0, noSpawnEndDist = 0;
  bool spawnAtEndLine = false;  // the last row may stick out past the end
  engine::Ref<engine::Object> spawnObjectsRoot;
  // --- placement across ---
  bool alignLeftToLine = false, alignRightToLine = false;
  engine::Vec2 alignX{0, 0};  // (min, max)
  bool useStageManagerY = false;

  // --- found at creation ---
  engine::Ref<vehicleController> playerCar;
  std::vector<engine::Ref<CourseObject>> spawnObjects;
  engine::Ref<StageManager> stageManager;
  engine::Ref<engine::Object> activeObjectRoot;

  void SpawnCourse(float begin, float end);

  void Awake() override;

  static void Fields(engine::FieldList<ObjectSpawner>& f);
  // A spawner with nothing to place, or row sizes that do not fit its lanes, is refused.
  static std::optional<engine::SceneProblem> CheckScene(const ObjectSpawner& s);

  // The lane count after the one-time adjustment at difficulty t (what rows must fit in).
  int LaneCountAt(float t) const;
  // True once the one-time lane adjustment has been made.
  bool LanesAdjusted() const { return lanesAdjusted_; }

 private:
  void AdjustLanes();
  void FindStreamingRoot();
  std::vector<CourseObject*> Templates() const;
  int DrawRowSize(int previous);
  std::vector<int> DrawLanes(int k);
  float DrawGap(float t);
  float DrawX(const CourseObject& templ, int lane);
  void Place(CourseObject& templ, int lane, int rowSize, float z);
  bool RoomTaken(const CourseObject& templ, engine::Vec3 at) const;

  bool lanesAdjusted_ = false;
  float jitterZ_ = 0;  // the z jitter drawn with the last x
};

}  // namespace game
