/*
 * Drives a stage from creation to reload. Awake takes the level from the store, Start picks the
 * car and lays the first stretch, and Update then refreshes the difficulty before anything that
 * depends on levelEnd. Road laying hinges on two values: currentCourseZ, the z up to which road
 * exists, and nowCross, which makes straight stretches and crossings take turns. At the end of a
 * run GameEnd settles the score, and SaveMe or Restart leads on. The store carries the level, best
 * score and rating countdown over a reload, while the static counters last as long as the process.
 */
#include "stage/StageManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "course/Course.h"
#include "course/CourseObject.h"
#include "course/NPCCar.h"
#include "course/ObjectSpawner.h"
#include "course/StreamingManager.h"
#include "economy/LevelUpManager.h"
#include "economy/Shop.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TraceEvents.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/store/StoreSystem.h"
#include "game/SavedNumber.h"
#include "engine/ui/Font.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Layers.h"
#include "screens/PrizeUI.h"
#include "screens/UIManager.h"
#include "services/ADManager.h"
#include "services/GameAnalytics.h"
#include "services/OrvGoogleReview.h"
#include "services/PlayerLeaderboard.h"
#include "vehicle/vehicleController.h"

namespace game {

int StageManager::score = 0;
int StageManager::distanceScore = 0;
float StageManager::LevelRatio = 0;
bool StageManager::isResetScore = false;

namespace {

constexpr float kLevelOrigin = 5000;  // levels are measured along z from -5000
constexpr float kStartBoost = 0.6f;   // the car's level boost at the first stretch
constexpr float kRunOut = 0.6f;       // of the look-ahead: where the run-out pickups begin
constexpr float kFogMaxDensity = 0.005f;
constexpr double kInterstitialHeadStart = 45;
constexpr int kFrameRate = 60;
constexpr float kPauseCountdown = 0.99999f;
constexpr double kInterstitialGap = 40;
constexpr int kFirstRating = 4;     // game ends before the first rating step
constexpr int kRatingGapStep = 10;  // each later gap is this many game ends longer
constexpr int kMaxRatingCount = 100000000;  // far beyond any installation's game ends
constexpr float kSoCloseLife = 2;   // seconds the near-pass text stays

using State = vehicleController::State;

// Levels past `max` stay at 1: 25 of 50 gives 0.5, and 60 of 50 gives 1, not 1.2. A `max` of 0
// would divide by zero, so CheckScene refuses one for both callers' limits.
float RatioOf(int level, int max) {
  return std::min(float(level) / float(max), 1.0f);
}

}  // namespace

// ---------------------------------------------------------------- creation

void StageManager::Awake() {
  // The request is used up here, so only one stage creation zeroes the score; later reloads carry
  // it on.
  if (isResetScore) {
    isResetScore = false;
    score = 0;
  }
  engine::Store& store = engine::StoreOf(GetWorld());
  if (!store.HasKey("Level")) store.SetInt("Level", 1);
  // The test level goes through the store, not straight into use, so it is read back with the same
  // bounds as a saved one. It also replaces the player's saved level.
  if (testStage) store.SetInt("Level", level);
  level = ReadSavedInt(GetWorld(), "Level", 1, kMaxLevel, 1);
  // Only the level counts at this point. The upgrades join in with the first UpdateLevelRatio, so
  // the first stretch is laid with this plain ratio.
  LevelRatio = RatioOf(level, maxLevel);
  FindScene();
  if (font) font->SetPointSampling(true);
  if (!store.HasKey(kBestScore)) store.SetInt(kBestScore, 0);
  ShowSaveMePrice();
  audio_ = Owner().GetComponent<engine::AudioSource>();
  if (!audio_) {
    audio_ = Owner().AddComponent<engine::AudioSource>();
    audio_->playOnAwake = false;
  }
  analytics::Initialize(GetWorld());
  analytics::LevelStart(GetWorld(), level, score);
}

// What the scene leaves unset is looked up; at creation that finds only the objects before the
// stage, so it is done again when the stage first starts, once the whole scene is there.
void StageManager::FindScene() {
  // Each lookup runs only for a reference that is still empty, so what the scene sets wins and a
  // second call changes nothing already found.
  engine::World& world = GetWorld();
  if (!shop) shop = world.FindFirst<Shop>();
  if (!streamingRoot)
    if (auto* streaming = world.FindFirst<StreamingManager>()) streamingRoot = &streaming->Owner();
  if (!uiManager) uiManager = world.FindFirst<UIManager>();
  if (!adManager) adManager = world.FindFirst<ADManager>();
  if (!googleReview) googleReview = world.FindFirst<OrvGoogleReview>();
}

void StageManager::ShowSaveMePrice() {
  if (uiManager && uiManager->saveMeCoinText)
    uiManager->saveMeCoinText->text = std::to_string(saveMeNeedCoin);
}

void StageManager::Start() {
  engine::World& world = GetWorld();
  engine::Random& random = GetRandom();
  // Objects after the stage in the scene file were not there yet at its creation.
  FindScene();
  ShowSaveMePrice();
  isFeverTime = level % 5 == 0;
  // The stamp lies 45 s back while the gap is 40 s, so the gap is already over when a stage
  // starts: at 100 s the stamp is 55, and 100 is past 95.
  exInterstitialime = float(GetTime().realtimeSinceStartup - kInterstitialHeadStart);
  auto& look = engine::RenderSettingsOf(world);
  // Fog is drawn before SpawnCourse seeds the generator with the level, so it is not tied to the
  // level number. The integer draw gives 0 to 9, and 4 to 9 turn fog on: six draws in ten.
  look.fogDensity = random.Range(0.0f, kFogMaxDensity);
  look.fog = random.Range(0, 10) > 3;
  leaderboard::SignInLocalUser(*this);
  world.GetTime().targetFrameRate = kFrameRate;
  ChangeCar(world.FindFirst<vehicleController>());
  if (playerCar && BehindPivot) {
    // The road has to begin behind the car, not under it, so the clean-up marker's z serves as an
    // offset from the car.
    currentCourseZ = playerCar->Owner().Position().z + BehindPivot->Position().z;
    SpawnCourse(true);
  }
  // All are switched off first so that exactly the drawn one can show. Drawing an empty slot
  // leaves the stage without a police car.
  for (auto& p : polices)
    if (p) p->SetActive(false);
  if (!polices.empty()) {
    engine::Object* chosen = polices[size_t(random.Range(0, int(polices.size())))].Get();
    if (chosen) chosen->SetActive(true);
  }
}

// The markers' z values are copied into the car here, and Update compares against the car's
// forwardDist, so a car put in place without this call would not have the stage's look-ahead. A
// null vehicle leaves playerCar empty, and Update then stops after the difficulty.
void StageManager::ChangeCar(vehicleController* vehicle) {
  playerCar = vehicle;
  if (!vehicle) return;
  // Every paid near pass shows the "so close" text; the car swapped in takes the call over.
  if (vehicle != nearPassCar_.Get()) {
    nearPassCar_ = vehicle;
    engine::Ref<StageManager> self = this;
    vehicle->onNearPass.AddListener([self] {
      if (self) self->PlaySoClose();
    });
  }
  if (forwardPivot) vehicle->forwardDist = forwardPivot->Position().z;
  if (BehindPivot) vehicle->behindDist = BehindPivot->Position().z;
}

// ---------------------------------------------------------------- difficulty and course

float StageManager::UpgradeRatio(int index) const {
  return LevelUpManager::RatioIn(GetWorld(), index);
}

// LevelRatio is a public static that is stored unclamped. Clamping at the point of use keeps the
// level end and the stretch lengths between their easy and hard settings.
float StageManager::ClampedRatio() const {
  return engine::Clamp01(LevelRatio);
}

// Interpolates the level's length and shifts it to the road's origin. With lengths 1000 to 3000
// and t = 0.25 the length is 1500, so the line stands at z = -3500.
float StageManager::LevelEndFor(float t) const {
  return levelLength.x + (levelLength.y - levelLength.x) * t - kLevelOrigin;
}

void StageManager::MoveEndLine() {
  if (!endLine) return;
  endLine->SetPosition(engine::Vec3(0, endLine->Position().y, levelEnd));
}

// Both ratios are computed afresh from level and upgrades, never accumulated, so calling this
// every frame does not drift. Level 25 of 50 with an upgrade 0 ratio of 0.4 gives 0.25 + 0.2 =
// 0.45. An upgrade bought in mid-stage therefore moves the end line too.
void StageManager::UpdateLevelRatio() {
  const float r = RatioOf(level, maxLevel);
  LevelRatio = 0.5f * r + 0.5f * UpgradeRatio(0);
  if (playerCar) playerCar->level = 0.5f * r + 0.5f * UpgradeRatio(1);
  levelEnd = LevelEndFor(ClampedRatio());
  MoveEndLine();
}

float StageManager::RiderZ() const {
  if (!playerCar) return Owner().Position().z;
  return playerCar->RiderPosition().z;
}

// The spawner is active only for the length of the call, so between stretches it stays out of the
// running scene.
void StageManager::RunSpawner(ObjectSpawner* spawner, float begin, float end) {
  if (!spawner) return;
  spawner->Owner().SetActive(true);
  spawner->SpawnCourse(begin, end);
  spawner->Owner().SetActive(false);
}

void StageManager::RunCourse(Course& course, float begin, float end) {
  course.Owner().SetActive(true);
  course.SpawnCourse(begin, end);
  course.Owner().SetActive(false);
  // Counted before the event is posted, so the first stretch carries index 1.
  ++stretches_;
  engine::PostEvent(
      GetWorld(), "stretch",
      {{"template", course.Owner().Name()}, {"begin", begin}, {"end", end}, {"index", stretches_}});
}

// Lays one straight stretch from currentCourseZ and fills it with traffic, items and passengers.
// The first call also seeds the generator, picks the template for the whole stage and sets the end
// line. Without a car or templates it returns with the road state unchanged.
void StageManager::SpawnCourse(bool firstTime) {
  if (courses.empty() || !playerCar) return;
  const float zr = RiderZ();
  const float ahead = forwardPivot ? forwardPivot->Position().z : 0;
  engine::Random& random = GetRandom();
  if (firstTime) {
    // Seeding by level makes the draws that follow start from the same point each time the level
    // is played. Adding, removing or reordering a draw below changes the layout of every level.
    random.Seed(level);
    // Groups of levels share a template, and the list wraps round. With sameCourseCount 5 and
    // three templates, levels 1 to 5 use index 0, 6 to 10 index 1, 11 to 15 index 2, and level 16
    // is back at 0.
    currentCourseIndex = ((level - 1) / sameCourseCount) % int(courses.size());
    playerCar->level += RatioOf(level, carMaxLevel) * kStartBoost;
    levelEnd = LevelEndFor(ClampedRatio());
    MoveEndLine();
    if (uiManager) uiManager->ShowLevel(level);
  }
  levelEnd = LevelEndFor(ClampedRatio());
  const float t = ClampedRatio();
  const float a = random.Range(courseDistEasy.x, courseDistEasy.y);
  const float b = random.Range(courseDistHard.x, courseDistHard.y);
  // The drawn easy and hard lengths are blended by difficulty and cut down to whole units. With a
  // = 100, b = 300, t = 0.5 and a unit of 30, 200 / 30 becomes 6, so the stretch is 180 long. A
  // blend shorter than one unit gives 0 and a stretch of no length.
  const int n = static_cast<int>((a + (b - a) * t) / courseUnit);
  currentCourse = courses[size_t(currentCourseIndex)];
  float end;
  if (firstTime) {
    end = zr + 0.5f * ahead;
    if (tutorialPassenger) tutorialPassenger->SetActive(false);
  } else {
    end = currentCourseZ + courseUnit * float(n);
  }
  if (currentCourse) RunCourse(*currentCourse, currentCourseZ, end);
  if (firstTime) {
    // This moves the start for the spawner calls only; the last line of the method puts
    // currentCourseZ back to the end of the laid road. With zr = 0 and ahead = 100 the road ends
    // at 50, while the spawners are handed a begin of 100, or 150 on level 1.
    currentCourseZ = zr + ahead;
    if (level == 1) currentCourseZ += 0.5f * ahead;
  }
  RunSpawner(npcSpawner.Get(), currentCourseZ, end);
  // Close to the line the usual pickups give way to the run-out ones, which start no earlier than
  // the line itself. With levelEnd 1000 and ahead 200 the switch is at 880: a stretch from 900 to
  // 1100 gets run-out items from 1000 to 1100 and no passengers.
  if (double(currentCourseZ) >= double(levelEnd) - double(kRunOut) * double(ahead)) {
    RunSpawner(endItemSpawner.Get(), std::max(currentCourseZ, levelEnd), end);
  } else {
    RunSpawner(itemSpawner.Get(), currentCourseZ, end);
    RunSpawner(passengerSpawner.Get(), currentCourseZ, end);
    if (isFeverTime) RunSpawner(feverTimeSpawner.Get(), currentCourseZ, end);
  }
  nowCross = false;
  currentCourseZ = end;
}

// Picks at random among the crossings whose appear level has been reached. The crossing's own
// courseDist sets its length, and apart from fever items before the run-out no spawner is run on
// it.
void StageManager::SpawnCross() {
  std::vector<Course*> candidates;
  for (size_t i = 0; i < crossCourses.size() && i < crossApearLevel.size(); ++i)
    if (level >= crossApearLevel[i] && crossCourses[i]) candidates.push_back(crossCourses[i].Get());
  // Scene loading refuses a crossing list that leaves a level without one; should one still
  // be missing, the road goes on with the next straight stretch.
  if (candidates.empty()) {
    // Marking the crossing as done without moving currentCourseZ is what lets the next frame lay a
    // straight stretch from the same spot.
    nowCross = true;
    return;
  }
  Course* pick = candidates[size_t(GetRandom().Range(0, int(candidates.size())))];
  currentCourse = pick;
  const float end = currentCourseZ + pick->courseDist;
  RunCourse(*pick, currentCourseZ, end);
  const float ahead = forwardPivot ? forwardPivot->Position().z : 0;
  if (isFeverTime && double(levelEnd) - double(kRunOut) * double(ahead) > double(currentCourseZ))
    RunSpawner(feverTimeSpawner.Get(), currentCourseZ, end);
  nowCross = true;
  currentCourseZ = end;
}

// ---------------------------------------------------------------- each frame

void StageManager::Update() {
  UpdateLevelRatio();
  if (!playerCar) return;
  vehicleController& car = *playerCar;
  const float z = RiderZ();
  // Has to come before KeepDistanceScore: while the car runs, aliveZ equals z and the distance
  // score stays 0. Once it stops running, aliveZ keeps the last driven position.
  if (car.currentState == State::Run) aliveZ = z;
  // At most one stretch is laid per frame, so a larger gap closes over several frames. nowCross
  // tells that the last piece was a crossing and a straight one is due.
  if (currentCourseZ < z + car.forwardDist) {
    if (nowCross)
      SpawnCourse(false);
    else
      SpawnCross();
  }
  // levelEnd + 5000 is the level's length. With the line at -3000 and the rider at -4000 this is
  // 1000 / 2000 = 0.5.
  progress_ = std::min((z + kLevelOrigin) / (levelEnd + kLevelOrigin), 1.0f);
  if (uiManager && uiManager->levelSlider) uiManager->levelSlider->value = progress_;
  CheckEndLine(z);
  KeepDistanceScore(z);
  WatchFatalCrash();
  RunCountdown();
  ReadKeys();
}

void StageManager::CheckEndLine(float z) {
  vehicleController& car = *playerCar;
  // z is the rider's, so a rider thrown over the line after a crash clears the level too. The
  // isFinish test lets this pass once a run, which keeps LevelUp from raising the level every
  // frame.
  if (isEndless || z <= levelEnd || car.isFinish) return;
  // Set before the state changes, because WatchFatalCrash runs later in the same frame and must
  // not take this Crash for a fatal one.
  car.isFinish = true;
  if (car.currentState != State::Crash) car.SetState(State::Crash);
  LevelUp();
  if (!uiManager) return;
  uiManager->ChangeToResultScene();
  uiManager->ShowStageClear();
}

void StageManager::KeepDistanceScore(float z) {
  // A dead rider's score is frozen, not cleared. With aliveZ at 120.5 and the rider at 163.2, 42.7
  // is cut to 42; a rider thrown backwards gets 0.
  if (playerCar->currentState != State::Dead) distanceScore = static_cast<int>(z - aliveZ);
  if (distanceScore < 0) distanceScore = 0;
}

// A drive that ends in a crash (not at the end line) plays slowed for a moment. The moment
// counts real time, so the pause and the countdowns around it keep theirs.
void StageManager::WatchFatalCrash() {
  engine::Time& time = GetWorld().GetTime();
  const int now = int(playerCar->currentState);
  // Comparing with the last frame's state catches only the step from Run to Crash, so the slow
  // moment begins once and not again in each crashed frame.
  if (now == int(State::Crash) && lastState_ == int(State::Run) && !playerCar->isFinish)
    slowMotion_.Begin(time, crashSlowScale, crashSlowTime);
  else
    slowMotion_.Update(time);
  lastState_ = now;
}

void StageManager::EndSlowMotion() {
  slowMotion_.End(GetWorld().GetTime());
}

void StageManager::RunCountdown() {
  if (pause) return;
  // Counts in unscaled time, since the pause has set the time scale to 0. From 0.99999 the text
  // starts at int(3.99997) = 3 and goes through 2 and 1, each for a third of a second.
  if (pauseTime > 0) {
    if (pauseTimerText) pauseTimerText->text = std::to_string(int(1 + 3 * pauseTime));
    pauseTime -= GetTime().unscaledDeltaTime;
  } else if (!pauseEnd) {
    SetTimeScale(1);
    if (pauseTimerText) pauseTimerText->Owner().SetActive(false);
    pauseEnd = true;
  }
}

void StageManager::ReadKeys() {
  const engine::Input& in = GetInput();
  if (in.KeyWentDown(engine::Key::Space)) Pause();
  if (in.KeyWentDown(engine::Key::Return)) {
    char name[64];
    std::snprintf(name, sizeof name, "%g.png", GetTime().realtimeSinceStartup);
    engine::RequestScreenshot(GetWorld(), name);
  }
}

// A stage without screens (a test set-up) counts as in the game while the car runs.
bool StageManager::InGame() const {
  if (uiManager) return uiManager->inGameUI && uiManager->selectedUI == uiManager->inGameUI;
  return playerCar && playerCar->currentState == State::Run;
}

// ---------------------------------------------------------------- pause and start

void StageManager::SetTimeScale(float scale) {
  GetWorld().GetTime().timeScale = scale;
}

void StageManager::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
  if (audio_ && clip) audio_->PlayOneShot(clip);
}

void StageManager::Pause() {
  if (!InGame()) return;
  SetTimeScale(0);
  playerCar->Pause();
  // The countdown is loaded now but stands still while `pause` is set; Play releases it, and
  // clearing pauseEnd lets RunCountdown restore the time scale afterwards.
  pauseTime = kPauseCountdown;
  pause = true;
  pauseEnd = false;
  // A pause during the resume countdown starts it over: no digit stays frozen over the panel.
  if (pauseTimerText) pauseTimerText->Owner().SetActive(false);
  if (uiManager) uiManager->SelectUI(uiManager->pauseUI.Get());
}

// The resume control may be wired to Play alone: the pause panel gives way to the in-game
// panel here too, so that the run never goes on under the pause panel.
void StageManager::Play() {
  // Time stays at scale 0 here. RunCountdown brings it back to 1 when the digits are through.
  pause = false;
  if (pauseTimerText) pauseTimerText->Owner().SetActive(true);
  if (uiManager && uiManager->pauseUI && uiManager->selectedUI == uiManager->pauseUI)
    uiManager->SelectUI(uiManager->inGameUI.Get());
}

void StageManager::BeginGame() {
  SetTimeScale(1);
  PlayOneShot(startEngineSound);
  if (playerCar) playerCar->SetState(State::Run);
}

// ---------------------------------------------------------------- the end of a run

bool StageManager::GameEnd() {
  score += distanceScore;
  distanceScore = 0;
  engine::World& world = GetWorld();
  analytics::LevelEnd(world, playerCar && playerCar->isFinish, level, score);
  RateSchedule();
  if (googleReview) googleReview->ShowInAppReview();
  engine::Store& store = engine::StoreOf(world);
  // Posted before the new best is stored; afterwards newBest would come out false.
  engine::PostEvent(world, "gameEnd",
                    {{"score", score},
                     {"cleared", playerCar && playerCar->isFinish},
                     {"level", level},
                     {"newBest", store.GetInt(kBestScore) < score}});
  if (store.GetInt(kBestScore) >= score) return false;
  store.SetInt(kBestScore, score);
  leaderboard::ReportScore(*this, std::int64_t(score));
  return true;
}

// Game ends 4, 14, 34, 64, ... of the installation are steps of the rating schedule.
void StageManager::RateSchedule() {
  engine::World& world = GetWorld();
  engine::Store& store = engine::StoreOf(world);
  if (!store.HasKey(kRateDone)) store.SetInt(kRateDone, kFirstRating);
  const std::int64_t left = ReadSaved(world, kRateDone, 1, kMaxRatingCount, kFirstRating) - 1;
  store.SetInt(kRateDone, left);
  store.Flush();
  if (left != 0) return;
  if (!store.HasKey(kRateShowCount)) store.SetInt(kRateShowCount, 0);
  const std::int64_t shown = ReadSaved(world, kRateShowCount, 0, kMaxRatingCount, 0) + 1;
  store.SetInt(kRateShowCount, shown);
  store.SetInt(kRateDone, shown * kRatingGapStep);
}

bool StageManager::CanSaveMe() const {
  // The price doubles as the marker for a used-up continue: below 0 refuses, while 0 is still a
  // valid, free price.
  if (!playerCar || playerCar->isFinish || saveMeNeedCoin < 0) return false;
  const State s = playerCar->currentState;
  if (s != State::Crash && s != State::Explosion && s != State::Dead) return false;
  return !uiManager || !uiManager->ResultOn();
}

// A price of -1 means the continue is used up: paying it would hand out gold. A continue after
// the end line or once the result is up would charge for a run that is over.
void StageManager::SaveMeCoin() {
  if (!CanSaveMe()) return;
  // Payment comes before the revival, so a refused payment leaves the road, the price and the
  // count as they were.
  if (!shop || !shop->UseGold(saveMeNeedCoin)) return;
  engine::PostEvent(GetWorld(), "purchase", {{"item", "continue"}, {"price", saveMeNeedCoin}});
  SaveMe();
  ++saveMeCount;
  // With saveMeCount starting at 0 the first continue sets the price to -1. A scene that starts it
  // at -1 allows two: 200 first, then 400, then -1.
  saveMeNeedCoin = saveMeCount > 0 ? -1 : saveMeNeedCoin * 2;
  if (uiManager) uiManager->OnSaveMeCoin(saveMeNeedCoin);
}

void StageManager::SaveMe() {
  if (streamingRoot) {
    engine::World& world = GetWorld();
    for (NPCCar* car : streamingRoot->GetComponentsInChildren<NPCCar>()) {
      engine::PostEvent(world, "destroyed",
                        {{"path", car->Owner().Path()}, {"reason", "continue"}});
      world.Destroy(&car->Owner());
    }
    for (CourseObject* o : streamingRoot->GetComponentsInChildren<CourseObject>()) {
      // An object goes if it is itself on the walker layer or has a direct child on the obstacle
      // layer; deeper descendants are not looked at. Everything else, such as plain road, stays
      // under the car.
      bool clear = layers::IsOn(&o->Owner(), layers::NPCCharacter);
      for (auto& child : o->Owner().Children())
        clear = clear || layers::IsOn(child.get(), layers::Obstacle);
      if (!clear) continue;
      engine::PostEvent(world, "destroyed", {{"path", o->Owner().Path()}, {"reason", "continue"}});
      world.Destroy(&o->Owner());
    }
  }
  if (playerCar) playerCar->SaveMe();
  // The slow moment is closed before the scale is set, so that the 1 below has the last word and
  // no later update slows the revived run.
  EndSlowMotion();
  SetTimeScale(1);
  PlayOneShot(saveMeSuccessSound);
}

void StageManager::ShowInterstitial() {
  const double now = GetTime().realtimeSinceStartup;
  // Measured in real time, so paused seconds count as well. The stamp moves only when an ad is
  // asked for, so a call that finds none ready does not start the wait again.
  if (now <= double(exInterstitialime) + kInterstitialGap) return;
  if (!adManager || !adManager->IsInterstitialReady()) return;
  adManager->ShowInterstitial();
  exInterstitialime = float(now);
}

// ---------------------------------------------------------------- between runs

void StageManager::Restart() {
  SetTimeScale(1);
  if (shop) shop->ApplyCurrentGold();
  GetWorld().LoadScene(GetWorld().SceneName());
}

void StageManager::NextGame() {
  if (!playerCar || !playerCar->isFinish) {
    Restart();
    return;
  }
  PrizeUI* prize =
      uiManager && uiManager->prizeUI ? uiManager->prizeUI->GetComponent<PrizeUI>() : nullptr;
  // Without a prize panel there is nothing to show between levels: on to the next one.
  if (!prize) {
    Restart();
    return;
  }
  prize->Init();
  uiManager->SelectUI(uiManager->prizeUI.Get());
}

// Raises only the stored level. `level` keeps the cleared one, so GameEnd still reports the stage
// that was played. At 1000000 the value stays put.
void StageManager::LevelUp() {
  const std::int64_t stored = ReadSaved(GetWorld(), "Level", 1, kMaxLevel, 1);
  engine::StoreOf(GetWorld()).SetInt("Level", AddWithin(stored, 1, 1, kMaxLevel));
}

void StageManager::PlaySoClose() {
  if (!soCloseText) return;
  engine::Object& original = *soCloseText;
  // Each near pass gets its own copy, so passes in quick succession overlap without cutting each
  // other short, and the original stays as the template.
  engine::Object* copy = GetWorld().Instantiate(original, original.Parent(), true);
  copy->SetActive(true);
  if (auto* animator = copy->GetComponent<engine::Animator>()) animator->Play("NearPassAni");
  GetWorld().Destroy(copy, kSoCloseLife);
}

void StageManager::MusicOnOff(const std::shared_ptr<engine::AudioClip>& se) {
  PlayOneShot(se);
}

std::string StageManager::SharePicturePath() const {
  const std::filesystem::path store = engine::StoreOf(GetWorld()).Path();
  const std::filesystem::path dir =
      store.empty() ? std::filesystem::path(".") : store.parent_path();
  // A store path without a folder has an empty parent, which gives plain "share.png" in the
  // working folder.
  return (dir / "share.png").string();
}

void StageManager::ShareGame() {
  // The picture arrives later, when the stage may already be gone through a reload; the reference
  // is tested so that the late answer is then dropped.
  engine::Ref<StageManager> self = this;
  engine::RequestPicture(GetWorld(), [self](const engine::Picture& picture) {
    if (self) self->KeepSharePicture(picture);
  });
}

void StageManager::KeepSharePicture(const engine::Picture& picture) {
  shareIMG = picture;
  imgBytes = engine::EncodePng(picture);
  imgLength = std::uint32_t(imgBytes.size());
  // A picture that encodes to nothing still replaces the kept one in memory, but a file written
  // earlier is left alone.
  if (imgBytes.empty()) return;
  const std::string path = SharePicturePath();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(imgBytes.data()), std::streamsize(imgBytes.size()));
  // Closing first pushes out buffered bytes, so the test below also catches a write that fails
  // only at that point. A file that could not be opened ends in the same failure message.
  out.close();
  if (out)
    engine::LogLine("Share picture saved to ", path);
  else
    engine::LogLine("Could not save the share picture to ", path);
}

void StageManager::OnApplicationFocus(bool focused) {
  // Only losing focus acts. Coming back does not resume the run; that takes Play.
  if (!focused && playerCar && playerCar->currentState == State::Run) Pause();
}

// ---------------------------------------------------------------- scene data

std::optional<engine::SceneProblem> StageManager::CheckScene(const StageManager& s) {
  using P = engine::SceneProblem;
  if (s.courses.empty()) return P{"courses", "the stage has no course template"};
  // Written as a negated comparison so that a NaN is refused along with zero and negative values.
  if (!(s.courseUnit > 0)) return P{"courseUnit", "must be positive"};
  if (s.sameCourseCount < 1) return P{"sameCourseCount", "must be at least 1"};
  if (s.maxLevel < 1) return P{"maxLevel", "must be at least 1"};
  if (s.carMaxLevel < 1) return P{"carMaxLevel", "must be at least 1"};
  if (!s.forwardPivot) return P{"forwardPivot", "the stage needs its look-ahead marker"};
  if (!s.BehindPivot) return P{"BehindPivot", "the stage needs its clean-up marker"};
  if (s.crossCourses.empty()) return P{"crossCourses", "the stage has no crossing template"};
  if (s.crossApearLevel.size() != s.crossCourses.size())
    return P{"crossApearLevel", "needs one appear level per crossing (" +
                                    std::to_string(s.crossCourses.size()) + " crossings, " +
                                    std::to_string(s.crossApearLevel.size()) + " levels)"};
  // Needs the two checks above: the list is known to have an entry, so the minimum exists. With
  // appear levels 3 and 5 the lowest is 3, and the message names levels 1 to 2.
  const int first = *std::min_element(s.crossApearLevel.begin(), s.crossApearLevel.end());
  if (first > 1)
    return P{"crossApearLevel", "levels 1 to " + std::to_string(first - 1) +
                                    " would have no crossing: the lowest appear level must be at "
                                    "most 1"};
  return std::nullopt;
}

// ---------------------------------------------------------------- field list

void StageManager::Fields(engine::FieldList<StageManager>& f) {
  using C = StageManager;
  using engine::FieldRange;
  // Lengths along the road, in units: a level or stretch of no length (or a negative one) would
  // end at once, and one past a million units is beyond the road's float precision.
  const FieldRange kLength{0, 1e6, true};
  f.Add("isEndless", &C::isEndless).Add("testStage", &C::testStage);
  f.Add("level", &C::level, engine::Between(1, kMaxLevel));
  f.Add("maxLevel", &C::maxLevel, engine::AtLeast(1));
  f.Add("carMaxLevel", &C::carMaxLevel, engine::AtLeast(1));
  f.Add("levelLength", &C::levelLength, kLength);
  f.Add("forwardPivot", &C::forwardPivot).Add("BehindPivot", &C::BehindPivot);
  f.Add("courses", &C::courses).Add("sameCourseCount", &C::sameCourseCount, engine::AtLeast(1));
  f.Add("crossCourses", &C::crossCourses).Add("crossApearLevel", &C::crossApearLevel);
  f.Add("courseDistEasy", &C::courseDistEasy, kLength);
  f.Add("courseDistHard", &C::courseDistHard, kLength);
  // Carries no range of its own; CheckScene refuses a unit that is not positive, which SpawnCourse
  // divides by.
  f.Add("courseUnit", &C::courseUnit);
  f.Add("npcSpawner", &C::npcSpawner).Add("itemSpawner", &C::itemSpawner);
  f.Add("passengerSpawner", &C::passengerSpawner).Add("endItemSpawner", &C::endItemSpawner);
  f.Add("feverTimeSpawner", &C::feverTimeSpawner);
  f.Add("startEngineSound", &C::startEngineSound);
  f.Add("saveMeSuccessSound", &C::saveMeSuccessSound).Add("successSound", &C::successSound);
  f.Add("font", &C::font).Add("pauseTimerText", &C::pauseTimerText);
  f.Add("endLine", &C::endLine).Add("endLineEffect", &C::endLineEffect);
  f.Add("saveMeCount", &C::saveMeCount).Add("polices", &C::polices);
  f.Add("tutorialPassenger", &C::tutorialPassenger).Add("soCloseText", &C::soCloseText);
  f.Add("crashSlowScale", &C::crashSlowScale, engine::Between(0.05, 1));
  f.Add("crashSlowTime", &C::crashSlowTime, engine::Between(0, 5));
  f.Add("uiManager", &C::uiManager).Add("adManager", &C::adManager);
  f.Add("googleReview", &C::googleReview).Add("shop", &C::shop);
  f.Add("playerCar", &C::playerCar).Add("streamingRoot", &C::streamingRoot);
  f.Add("levelEnd", &C::levelEnd).Add("currentCourseZ", &C::currentCourseZ);
  f.Add("nowCross", &C::nowCross).Add("currentCourse", &C::currentCourse);
  f.Add("currentCourseIndex", &C::currentCourseIndex).Add("aliveZ", &C::aliveZ);
  f.Add("pause", &C::pause).Add("pauseEnd", &C::pauseEnd).Add("pauseTime", &C::pauseTime);
  // -1: no paid continue left; a price below it would pay the player for continuing.
  f.Add("saveMeNeedCoin", &C::saveMeNeedCoin, engine::Between(-1, 1e6));
  f.Add("exInterstitialime", &C::exInterstitialime).Add("isFeverTime", &C::isFeverTime);
  f.Method("Pause", &C::Pause).Method("Play", &C::Play).Method("BeginGame", &C::BeginGame);
  f.Method("SaveMeCoin", &C::SaveMeCoin).Method("Restart", &C::Restart);
  f.Method("NextGame", &C::NextGame).Method("LevelUp", &C::LevelUp);
  f.Method("ShowInterstitial", &C::ShowInterstitial).Method("PlaySoClose", &C::PlaySoClose);
  f.Method("ShareGame", &C::ShareGame).Method("SaveMeFree", &C::SaveMeFree);
  f.Method("GetFreeCoin", &C::GetFreeCoin).Method("RateGame", &C::RateGame);
  f.Method("Scoreboard", &C::Scoreboard).Method("ShareGameScreenShot", &C::ShareGameScreenShot);
}

DASHPILE_COMPONENT(StageManager)

}  // namespace game
