#pragma once
// The hub of a run: it reads the level from the store when the scene loads, sets up the stage
// (fog, frame rate, the player's car, the first stretch of road, one police car), and then,
// every frame, recomputes the difficulty, lays the road ahead of the car one stretch at a
// time, keeps the level progress, catches the end line, keeps the distance score and runs the
// resume countdown after a pause. It owns the stage-wide counters the car, the HUD and the
// result share; they survive a scene reload.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
class Font;
class Text;
}  // namespace engine

namespace game {

class vehicleController;
class Course;
class ObjectSpawner;

class StageManager : public engine::Component {
 public:
  // --- stage-wide counters, one copy for the process ---
  static int score;          // points of the current run
  static int distanceScore;  // whole units the rider has flown since the car last ran
  static float LevelRatio;   // the difficulty, 0..1
  static bool isResetScore;  // the next stage creation zeroes `score`

  // --- tuning ---
  bool isEndless = false;
  bool testStage = false;  // write the scene's `level` to the store at creation
  int level = 1;
  int maxLevel = 50;
  int carMaxLevel = 50;
  engine::Vec2 levelLength{0, 0};                         // (easiest, hardest)
  engine::Ref<engine::Object> forwardPivot, BehindPivot;  // world z: look-ahead, clean-up
  // Course generation.
  std::vector<engine::Ref<Course>> courses;
  int sameCourseCount = 5;
  std::vector<engine::Ref<Course>> crossCourses;
  std::vector<int> crossApearLevel;                         // one per crossing
  engine::Vec2 courseDistEasy{0, 0}, courseDistHard{0, 0};  // (min, max)
  float courseUnit = 0;
  engine::Ref<ObjectSpawner> npcSpawner, itemSpawner, passengerSpawner, endItemSpawner,
      feverTimeSpawner;
  // Sounds, played on the stage's own audio source.
  std::shared_ptr<engine::AudioClip> startEngineSound, saveMeSuccessSound, successSound;
  std::shared_ptr<engine::Font> font;  // switched to point sampling at creation
  engine::Ref<engine::Text> pauseTimerText;
  engine::Ref<engine::Object> endLine, endLineEffect;
  int saveMeCount = 0;
  std::vector<engine::Ref<engine::Object>> polices;
  engine::Ref<engine::Object> tutorialPassenger;
  engine::Ref<engine::Object> soCloseText;

  // --- run time ---
  engine::Ref<vehicleController> playerCar;
  engine::Ref<engine::Object> streamingRoot;
  float levelEnd = 0;
  float currentCourseZ = 0;
  bool nowCross = false;
  engine::Ref<Course> currentCourse;
  int currentCourseIndex = 0;
  float aliveZ = 0;
  bool pause = false;
  bool pauseEnd = false;
  float pauseTime = -1;
  int saveMeNeedCoin = 200;
  float exInterstitialime = -10000;
  bool isFeverTime = false;

  // --- operations ---
  void ChangeCar(vehicleController* vehicle);
  void Pause();
  void Play();
  void BeginGame();
  void UpdateLevelRatio();
  void SpawnCourse(bool firstTime);
  void SpawnCross();
  // --- between runs ---
  // Banks the run's gold and reloads the scene: a fresh stage.
  void Restart();

  // What the level progress bar shows: min((z + 5000) / (levelEnd + 5000), 1).
  float Progress() const { return progress_; }
  // Stretches laid in this run, straight and crossing.
  int StretchesLaid() const { return stretches_; }
  // The rider z: the top rider's hip when there is one, else the car.
  float RiderZ() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;

  static void Fields(engine::FieldList<StageManager>& f);
  // Course data that could leave a level without a road is refused when the scene loads.
  static std::optional<engine::SceneProblem> CheckScene(const StageManager& s);

 private:
  float UpgradeRatio(int index) const;
  float ClampedRatio() const;
  float LevelEndFor(float t) const;
  void MoveEndLine();
  void RunSpawner(ObjectSpawner* spawner, float begin, float end);
  void RunCourse(Course& course, float begin, float end);
  void CheckEndLine(float z);
  void KeepDistanceScore(float z);
  void RunCountdown();
  void ReadKeys();
  bool InGame() const;
  void TakeFirstTouch();
  void SetTimeScale(float scale);
  void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);

  engine::AudioSource* audio_ = nullptr;
  float progress_ = 0;
  int stretches_ = 0;
};

}  // namespace game
