#include "stage/StageManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "course/Course.h"
#include "course/ObjectSpawner.h"
#include "course/StreamingManager.h"
#include "economy/LevelUpManager.h"
#include "economy/Shop.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/store/StoreSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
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

using State = vehicleController::State;

float RatioOf(int level, int max) {
  return std::min(float(level) / float(max), 1.0f);
}

}  // namespace

// ---------------------------------------------------------------- creation

void StageManager::Awake() {
  if (isResetScore) {
    isResetScore = false;
    score = 0;
  }
  engine::Store& store = engine::StoreOf(GetWorld());
  if (!store.HasKey("Level")) store.SetInt("Level", 1);
  if (testStage) store.SetInt("Level", level);
  level = static_cast<int>(store.GetInt("Level", 1));
  LevelRatio = RatioOf(level, maxLevel);
  auto* streaming = GetWorld().FindFirst<StreamingManager>();
  streamingRoot = streaming ? &streaming->Owner() : nullptr;
  if (font) font->SetPointSampling(true);
  if (!store.HasKey("BestScore2")) store.SetInt("BestScore2", 0);
  audio_ = Owner().GetComponent<engine::AudioSource>();
  if (!audio_) {
    audio_ = Owner().AddComponent<engine::AudioSource>();
    audio_->playOnAwake = false;
  }
}

void StageManager::Start() {
  engine::World& world = GetWorld();
  engine::Random& random = GetRandom();
  isFeverTime = level % 5 == 0;
  exInterstitialime = float(GetTime().realtimeSinceStartup - kInterstitialHeadStart);
  auto& look = engine::RenderSettingsOf(world);
  look.fogDensity = random.Range(0.0f, kFogMaxDensity);
  look.fog = random.Range(0, 10) > 3;
  world.GetTime().targetFrameRate = kFrameRate;
  ChangeCar(world.FindFirst<vehicleController>());
  if (playerCar && BehindPivot) {
    currentCourseZ = playerCar->Owner().Position().z + BehindPivot->Position().z;
    SpawnCourse(true);
  }
  for (auto& p : polices)
    if (p) p->SetActive(false);
  if (!polices.empty()) {
    engine::Object* chosen = polices[size_t(random.Range(0, int(polices.size())))].Get();
    if (chosen) chosen->SetActive(true);
  }
}

void StageManager::ChangeCar(vehicleController* vehicle) {
  playerCar = vehicle;
  if (!vehicle) return;
  if (forwardPivot) vehicle->forwardDist = forwardPivot->Position().z;
  if (BehindPivot) vehicle->behindDist = BehindPivot->Position().z;
}

// ---------------------------------------------------------------- difficulty and course

float StageManager::UpgradeRatio(int index) const {
  return LevelUpManager::RatioIn(GetWorld(), index);
}

float StageManager::ClampedRatio() const {
  return engine::Clamp01(LevelRatio);
}

float StageManager::LevelEndFor(float t) const {
  return levelLength.x + (levelLength.y - levelLength.x) * t - kLevelOrigin;
}

void StageManager::MoveEndLine() {
  if (!endLine) return;
  endLine->SetPosition(engine::Vec3(0, endLine->Position().y, levelEnd));
}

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
  ++stretches_;
}

void StageManager::SpawnCourse(bool firstTime) {
  if (courses.empty() || !playerCar) return;
  const float zr = RiderZ();
  const float ahead = forwardPivot ? forwardPivot->Position().z : 0;
  engine::Random& random = GetRandom();
  if (firstTime) {
    random.Seed(level);
    currentCourseIndex = ((level - 1) / sameCourseCount) % int(courses.size());
    playerCar->level += RatioOf(level, carMaxLevel) * kStartBoost;
    levelEnd = LevelEndFor(ClampedRatio());
    MoveEndLine();
  }
  levelEnd = LevelEndFor(ClampedRatio());
  const float t = ClampedRatio();
  const float a = random.Range(courseDistEasy.x, courseDistEasy.y);
  const float b = random.Range(courseDistHard.x, courseDistHard.y);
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
    currentCourseZ = zr + ahead;
    if (level == 1) currentCourseZ += 0.5f * ahead;
  }
  RunSpawner(npcSpawner.Get(), currentCourseZ, end);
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

void StageManager::SpawnCross() {
  std::vector<Course*> candidates;
  for (size_t i = 0; i < crossCourses.size() && i < crossApearLevel.size(); ++i)
    if (level >= crossApearLevel[i] && crossCourses[i]) candidates.push_back(crossCourses[i].Get());
  // Scene loading refuses a crossing list that leaves a level without one; should one still
  // be missing, the road goes on with the next straight stretch.
  if (candidates.empty()) {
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
  if (car.currentState == State::Run) aliveZ = z;
  if (currentCourseZ < z + car.forwardDist) {
    if (nowCross)
      SpawnCourse(false);
    else
      SpawnCross();
  }
  progress_ = std::min((z + kLevelOrigin) / (levelEnd + kLevelOrigin), 1.0f);
  CheckEndLine(z);
  KeepDistanceScore(z);
  RunCountdown();
  ReadKeys();
  TakeFirstTouch();
}

void StageManager::CheckEndLine(float z) {
  vehicleController& car = *playerCar;
  if (isEndless || z <= levelEnd || car.isFinish) return;
  car.isFinish = true;
  if (car.currentState != State::Crash) car.SetState(State::Crash);
  engine::Store& store = engine::StoreOf(GetWorld());
  store.SetInt("Level", store.GetInt("Level", 1) + 1);
}

void StageManager::KeepDistanceScore(float z) {
  if (playerCar->currentState != State::Dead) distanceScore = static_cast<int>(z - aliveZ);
  if (distanceScore < 0) distanceScore = 0;
}

void StageManager::RunCountdown() {
  if (pause) return;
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

// Until the screens are in the game, the first touch starts the run (the main panel's job),
// and while paused the next touch resumes it (the pause panel's resume control).
void StageManager::TakeFirstTouch() {
  if (!GetInput().PointerWentDown()) return;
  if (pause) {
    Play();
    return;
  }
  if (playerCar->currentState == State::Ready) BeginGame();
}

// Without the screens the in-game panel counts as shown while the car runs.
bool StageManager::InGame() const {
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
  pauseTime = kPauseCountdown;
  pause = true;
  pauseEnd = false;
}

void StageManager::Play() {
  pause = false;
  if (pauseTimerText) pauseTimerText->Owner().SetActive(true);
}

void StageManager::BeginGame() {
  SetTimeScale(1);
  PlayOneShot(startEngineSound);
  if (playerCar) playerCar->SetState(State::Run);
}

void StageManager::Restart() {
  SetTimeScale(1);
  if (Shop::shopInstance) Shop::shopInstance->ApplyCurrentGold();
  GetWorld().LoadScene(GetWorld().SceneName());
}

void StageManager::OnApplicationFocus(bool focused) {
  if (!focused && playerCar && playerCar->currentState == State::Run) Pause();
}

// ---------------------------------------------------------------- scene data

std::optional<engine::SceneProblem> StageManager::CheckScene(const StageManager& s) {
  using P = engine::SceneProblem;
  if (s.courses.empty()) return P{"courses", "the stage has no course template"};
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
  f.Add("isEndless", &C::isEndless).Add("testStage", &C::testStage).Add("level", &C::level);
  f.Add("maxLevel", &C::maxLevel).Add("carMaxLevel", &C::carMaxLevel);
  f.Add("levelLength", &C::levelLength);
  f.Add("forwardPivot", &C::forwardPivot).Add("BehindPivot", &C::BehindPivot);
  f.Add("courses", &C::courses).Add("sameCourseCount", &C::sameCourseCount);
  f.Add("crossCourses", &C::crossCourses).Add("crossApearLevel", &C::crossApearLevel);
  f.Add("courseDistEasy", &C::courseDistEasy).Add("courseDistHard", &C::courseDistHard);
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
  f.Add("playerCar", &C::playerCar).Add("streamingRoot", &C::streamingRoot);
  f.Add("levelEnd", &C::levelEnd).Add("currentCourseZ", &C::currentCourseZ);
  f.Add("nowCross", &C::nowCross).Add("currentCourse", &C::currentCourse);
  f.Add("currentCourseIndex", &C::currentCourseIndex).Add("aliveZ", &C::aliveZ);
  f.Add("pause", &C::pause).Add("pauseEnd", &C::pauseEnd).Add("pauseTime", &C::pauseTime);
  f.Add("saveMeNeedCoin", &C::saveMeNeedCoin);
  f.Add("exInterstitialime", &C::exInterstitialime).Add("isFeverTime", &C::isFeverTime);
  f.Method("Pause", &C::Pause).Method("Play", &C::Play).Method("BeginGame", &C::BeginGame);
}

DASHPILE_COMPONENT(StageManager)

}  // namespace game
