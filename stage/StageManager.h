#pragma once
// The hub of a run: it reads the level from the store when the scene loads, sets up the stage
// (fog, frame rate, the player's car, the first stretch of road, one police car), and then,
// every frame, recomputes the difficulty, lays the road ahead of the car one stretch at a
// time, keeps the level progress, catches the end line, keeps the distance score and runs the
// resume countdown after a pause. It owns the stage-wide counters the car, the HUD and the
// result share; they survive a scene reload. Between runs it closes the score (best score,
// leaderboard, rating schedule), sells the one continue, asks for interstitials and starts
// the next run.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SlowMotion.h"
#include "engine/render/Screenshot.h"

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
class Shop;
class ADManager;
class OrvGoogleReview;
class UIManager;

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
  // The fatal crash plays slowed: time runs at `crashSlowScale` for `crashSlowTime` real
  // seconds (0: not at all), then at full speed again.
  float crashSlowScale = 1;
  float crashSlowTime = 0;
  // Found in the scene when left empty.
  engine::Ref<UIManager> uiManager;
  engine::Ref<ADManager> adManager;
  engine::Ref<OrvGoogleReview> googleReview;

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
  engine::Ref<Shop> shop;
  // The share picture: the screen as it was when ShareGame was called, and its PNG bytes.
  engine::Picture shareIMG;
  std::vector<std::uint8_t> imgBytes;
  std::uint32_t imgLength = 0;

  // --- operations ---
  void ChangeCar(vehicleController* vehicle);
  void Pause();
  void Play();
  void BeginGame();
  void UpdateLevelRatio();
  void SpawnCourse(bool firstTime);
  void SpawnCross();
  // --- the end of a run and between runs ---
  // Closes the run's score; true when it is a new best (then reported to the leaderboard).
  bool GameEnd();
  // The continue for gold: pays, clears the road and revives the car. Once a run.
  void SaveMeCoin();
  // Clears the road around the revived car (traffic, obstacles, walkers) and revives it.
  void SaveMe();
  // An interstitial at most every 40 s of real time, when one is ready.
  void ShowInterstitial();
  // Banks the run's gold and reloads the scene: a fresh stage.
  void Restart();
  // After a crash the same level again; after a clear the prize panel.
  void NextGame();
  void LevelUp();
  void PlaySoClose();
  void MusicOnOff(const std::shared_ptr<engine::AudioClip>& se);
  // Takes the picture of the screen after the next drawn frame, keeps it as PNG bytes and
  // writes it to SharePicturePath().
  void ShareGame();
  // The share picture's file: "share.png" beside the save store (the working folder for a
  // store that lives in memory).
  std::string SharePicturePath() const;
  // Keeps `picture` as the share picture and writes it out; what ShareGame does with the frame.
  void KeepSharePicture(const engine::Picture& picture);
  // Screen controls that have no effect in this game.
  void SaveMeFree() {}
  void GetFreeCoin() {}
  void RateGame() {}
  void Scoreboard() {}
  void ShareGameScreenShot() {}

  // Store keys of the game end.
  static constexpr const char* kBestScore = "BestScore2";
  // The highest level a save can hold; a cleared level past it stays there.
  static constexpr int kMaxLevel = 1000000;
  static constexpr const char* kRateDone = "RateDone";
  static constexpr const char* kRateShowCount = "RateShowCount";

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

  // Whether a paid continue can be taken now: the car crashed short of the end line, this run
  // has not had its continue, and the result is not up.
  bool CanSaveMe() const;
  // Ends the fatal crash's slow moment at once (the result, a continue and a restart run at
  // full speed).
  void EndSlowMotion();
  bool SlowMotionOn() const { return slowMotion_.Active(); }

  static void Fields(engine::FieldList<StageManager>& f);
  // Course data that could leave a level without a road is refused when the scene loads.
  static std::optional<engine::SceneProblem> CheckScene(const StageManager& s);

 private:
  void FindScene();
  void ShowSaveMePrice();
  float UpgradeRatio(int index) const;
  float ClampedRatio() const;
  float LevelEndFor(float t) const;
  void MoveEndLine();
  void RunSpawner(ObjectSpawner* spawner, float begin, float end);
  void RunCourse(Course& course, float begin, float end);
  void CheckEndLine(float z);
  void KeepDistanceScore(float z);
  void RunCountdown();
  void WatchFatalCrash();
  void ReadKeys();
  bool InGame() const;
  void RateSchedule();
  void SetTimeScale(float scale);
  void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);

  engine::AudioSource* audio_ = nullptr;
  float progress_ = 0;
  int stretches_ = 0;
  engine::SlowMotion slowMotion_;
  engine::Ref<vehicleController> nearPassCar_;  // the car whose near passes call PlaySoClose
  int lastState_ = 0;  // the car's state in the last frame
};

}  // namespace game
