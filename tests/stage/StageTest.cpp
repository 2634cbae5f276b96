// The stage: creation from the store, the difficulty and the end line, course template
// choice, crossings and their alternation, the first stretch, the run-out past the end line,
// the end line firing once, the distance score, pause and the countdown on real time.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "course/Course.h"
#include "course/CourseObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/StoreSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Text.h"
#include "stage/StageManager.h"
#include "tests/support/CourseScenario.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/vehicleController.h"

using engine::Object;
using engine::Vec3;
using game::StageManager;
using game::vehicleController;
using State = vehicleController::State;
namespace cs = coursescenario;
namespace vs = vehiclescenario;

namespace {

// Fixture for tests that need one stage. Tests that compare several levels or modes build a fresh
// engine::World per case instead, so no road, store or car state carries over from one case to the
// next.
class Stage : public ::testing::Test {
 protected:
  // These are static members, so they outlive every World. Without this reset, a score or a raised
  // reset flag left by one test would reach the next.
  void SetUp() override {
    StageManager::score = 0;
    StageManager::distanceScore = 0;
    StageManager::isResetScore = false;
  }
  // Loads into the fixture's world and caches the two objects the tests steer. Both pointers refer
  // to objects of that world, so they stay null until this runs or a test sets them itself.
  StageManager* Load(cs::StageSpec spec = {}) {
    stage = cs::LoadStage(world, spec);
    car = world.FindFirst<vehicleController>();
    return stage;
  }
  // Holds the car (kinematic) at z; the stage and the streaming read it from the next frame.
  void PutCarAt(float z) {
    // A kinematic body is not moved by forces or gravity, so the car stays at the z the test chose
    // however many frames follow.
    car->rbody->SetKinematic(true);
    Object& body = *car->physicsBody;
    body.SetPosition(Vec3(0, body.Position().y, z));
    // The controller's owner and its physics body are separate objects. Both are moved so that
    // whichever one is read gives the same place.
    car->Owner().SetPosition(body.Position());
  }
  // This member hides engine::StoreOf inside the tests, so reaching another world's store needs
  // the qualified name.
  engine::Store& StoreOf() { return engine::StoreOf(world); }

  engine::World world;
  StageManager* stage = nullptr;
  vehicleController* car = nullptr;
};

TEST_F(Stage, CreationReadsTheLevelFromTheStoreAndCreatesTheKeys) {
  cs::StageSpec spec;
  // With the test switch off, the level comes from the store, and the 9 in the spec must have no
  // effect.
  spec.testStage = false;
  spec.level = 9;
  Load(spec);
  EXPECT_EQ(stage->level, 1);  // a fresh install starts at level 1 ...
  EXPECT_EQ(StoreOf().GetInt("Level"), 1);
  EXPECT_TRUE(StoreOf().HasKey("BestScore2"));  // ... with best score 0
  // The fallback of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(StoreOf().GetInt("BestScore2", -1), 0);

  engine::World again;
  // The store has to be filled before the scene loads, because the level is read at creation.
  engine::StoreOf(again).SetInt("Level", 12);
  cs::LoadStage(again, spec);
  EXPECT_EQ(again.FindFirst<StageManager>()->level, 12);

  engine::World tested;  // the test switch writes the scene's level
  spec.testStage = true;
  spec.level = 12;
  cs::LoadStage(tested, spec);
  EXPECT_EQ(tested.FindFirst<StageManager>()->level, 12);
  EXPECT_EQ(engine::StoreOf(tested).GetInt("Level"), 12);
}

TEST_F(Stage, ResetFlagZeroesTheScoreAtTheNextCreationOnly) {
  StageManager::score = 70;
  // Creation consumes the flag: 70 becomes 0 and the flag drops, so the second creation below must
  // leave 33 alone.
  StageManager::isResetScore = true;
  Load();
  EXPECT_EQ(StageManager::score, 0);
  EXPECT_FALSE(StageManager::isResetScore);
  StageManager::score = 33;
  engine::World again;
  cs::LoadStage(again, {});
  EXPECT_EQ(StageManager::score, 33);
}

// After a frame the ratio is min(level / maxLevel, 1) / 2 and the line stands at 600 + 800 * ratio
// - 5000. Level 25 of 50 gives 0.25, a length of 800 and a line at -4200; level 80 of 50 is capped
// and ends where level 50 does.
TEST_F(Stage, DifficultyLevelLengthAndEndLineOverLevels) {
  struct Case {
    int level, maxLevel;
    float ratio, carLevel, levelEnd;
  };
  // levelLength (600, 1400); no upgrades bought: half of the ratio comes from the level.
  for (const Case& c : {Case{1, 50, 0.01f, 0.01f, 608 - 5000.0f},
                        Case{25, 50, 0.25f, 0.25f, 800 - 5000.0f},
                        Case{50, 50, 0.5f, 0.5f, 1000 - 5000.0f},
                        Case{80, 50, 0.5f, 0.5f, 1000 - 5000.0f},
                        Case{10, 20, 0.25f, 0.25f, 800 - 5000.0f}}) {
    engine::World w;
    cs::StageSpec spec;
    spec.level = c.level;
    spec.stage = {{"maxLevel", c.maxLevel}};
    auto* s = cs::LoadStage(w, spec);
    // This must be checked before the first frame. Creation leaves the whole level share, 0.5 for
    // level 25 of 50, and the frame below replaces it with the halved 0.25.
    EXPECT_NEAR(StageManager::LevelRatio, std::min(float(c.level) / float(c.maxLevel), 1.0f),
                1e-6)
        << "creation sets the level part alone, level " << c.level;
    w.Frame(vs::kFrame);
    EXPECT_NEAR(StageManager::LevelRatio, c.ratio, 1e-6) << "level " << c.level;
    EXPECT_NEAR(w.FindFirst<vehicleController>()->level, c.carLevel, 1e-6);
    EXPECT_NEAR(s->levelEnd, c.levelEnd, 1e-2) << "level " << c.level;
    EXPECT_NEAR(w.Find("EndLine")->Position().z, c.levelEnd, 1e-2);
    EXPECT_FLOAT_EQ(w.Find("EndLine")->Position().y, 1);
  }
}

TEST_F(Stage, TheCarsLevelIsRewrittenEveryFrame) {
  Load();
  world.Frame(vs::kFrame);
  // A value written from outside lasts until the next frame at most: the stage puts back 0.01,
  // which is level 1 of 50, halved.
  car->level = 3;
  world.Frame(vs::kFrame);
  EXPECT_NEAR(car->level, 0.01f, 1e-6);
}

TEST_F(Stage, FeverStagesAreTheMultiplesOfFive) {
  for (int level : {4, 5, 10, 11, 15}) {
    engine::World w;
    cs::StageSpec spec;
    spec.level = level;
    auto* s = cs::LoadStage(w, spec);
    w.Frame(vs::kFrame);
    EXPECT_EQ(s->isFeverTime, level % 5 == 0) << "level " << level;
  }
}

TEST_F(Stage, EachRunOfFiveLevelsHasItsCourseTemplateAndTheListStartsAgain) {
  struct Case {
    int level, index;
  };
  // The expected index is (level - 1) / 5 in whole numbers, modulo the three templates. Level 16
  // gives 3, which wraps to 0, and level 36 gives 7, which wraps to 1.
  for (const Case& c : {Case{1, 0}, Case{5, 0}, Case{6, 1}, Case{10, 1}, Case{11, 2}, Case{15, 2},
                        Case{16, 0}, Case{31, 0}, Case{36, 1}}) {
    engine::World w;
    cs::StageSpec spec;
    spec.level = c.level;
    auto* s = cs::LoadStage(w, spec);
    w.Frame(vs::kFrame);
    EXPECT_EQ(s->currentCourseIndex, c.index) << "level " << c.level;
    // The slab's name carries its template's index, so this checks the road really laid and not
    // just the index the stage reports.
    EXPECT_EQ(cs::Placed(w).front()->Name(), "Slab" + std::to_string(c.index));
  }
}

// Lays `count` stretches after the first one by moving the car to the cursor each frame, and
// records the template of each.
std::vector<game::Course*> LayStretches(engine::World& w, StageManager& s, int count,
                                        std::vector<float>* lengths = nullptr) {
  auto* car = w.FindFirst<vehicleController>();
  car->rbody->SetKinematic(true);
  std::vector<game::Course*> laid;
  // The first frame lays the opening stretch and the crossing after it, so the loop below starts
  // with a straight stretch.
  w.Frame(vs::kFrame);
  for (int i = 0; i < count; ++i) {
    const float before = s.currentCourseZ;
    // nowCross tells that the last stretch laid was a crossing, so a straight one is due next. It
    // must be read before the frame flips it.
    const bool straight = s.nowCross;
    Object& body = *car->physicsBody;
    // Puts the look-ahead point 1 past the cursor, just far enough for another stretch to be due.
    // A larger step could lay several in one frame, and the list would miss some.
    body.SetPosition(Vec3(0, body.Position().y, s.currentCourseZ - car->forwardDist + 1));
    car->Owner().SetPosition(body.Position());
    w.Frame(vs::kFrame);
    EXPECT_EQ(s.nowCross, !straight) << "stretch " << i << " broke the alternation";
    // Records the template, not the objects laid from it, so callers can compare the pointer with
    // the stage's lists while the world lives.
    laid.push_back(s.currentCourse.Get());
    if (lengths && straight) lengths->push_back(s.currentCourseZ - before);
  }
  return laid;
}

TEST_F(Stage, StretchesAlternateStrictlyAndStraightOnesAreWholeUnitsLong) {
  cs::StageSpec spec;
  spec.level = 7;
  Load(spec);
  std::vector<float> lengths;
  auto laid = LayStretches(world, *stage, 30, &lengths);
  for (size_t i = 0; i < laid.size(); ++i) {
    // Index 0 is straight, so the odd entries are crossings, and 30 stretches give the 15 lengths
    // expected below.
    const bool crossing = i % 2 == 1;  // the first frame laid a crossing after the first stretch
    const auto& list = crossing ? stage->crossCourses : stage->courses;
    bool found = false;
    for (auto& c : list) found |= c.Get() == laid[i];
    EXPECT_TRUE(found) << "stretch " << i;
  }
  ASSERT_EQ(lengths.size(), 15u);
  for (float l : lengths) {
    // The tolerance allows for float rounding: each length is the difference of two cursor
    // positions in the thousands.
    EXPECT_NEAR(l / 10, std::round(l / 10), 1e-3) << l;
    EXPECT_GE(l, 60);   // courseDistEasy (60, 80) toward courseDistHard (100, 140) at 0.07
    EXPECT_LE(l, 140);
  }
}

TEST_F(Stage, ACrossingIsNeverLaidBeforeItsAppearLevel) {
  for (int level : {6, 7}) {
    engine::World w;
    cs::StageSpec spec;
    spec.level = level;
    // The second crossing may appear from level 7, so levels 6 and 7 test both sides of the limit.
    // Forty stretches hold twenty crossings, which gives it many chances to be drawn.
    spec.crossAppear = {1, 7};
    auto* s = cs::LoadStage(w, spec);
    std::set<game::Course*> seen;
    for (game::Course* c : LayStretches(w, *s, 40)) seen.insert(c);
    EXPECT_EQ(seen.count(s->crossCourses[1].Get()), level >= 7 ? 1u : 0u) << "level " << level;
    EXPECT_EQ(seen.count(s->crossCourses[0].Get()), 1u);
  }
}

TEST_F(Stage, TheFirstStretchHasOnlyItsTemplatesObjectsAndReachesHalfTheLookAhead) {
  for (int level : {1, 2}) {
    engine::World w;
    cs::StageSpec spec;
    spec.level = level;
    auto* s = cs::LoadStage(w, spec);
    auto* c = w.FindFirst<vehicleController>();
    // Read before the first frame, since the opening stretch is measured from where the rider
    // stands at the start.
    const float zr = c->RiderPosition().z;
    w.Frame(vs::kFrame);
    // The first stretch ends half the look-ahead ahead; being short of the look-ahead, the
    // crossing (20 long) follows in the same frame. Neither gets the stage's objects.
    EXPECT_EQ(s->StretchesLaid(), 2);
    EXPECT_TRUE(s->nowCross);
    // 50 is half the look-ahead and 20 the length of the crossing.
    EXPECT_NEAR(s->currentCourseZ, zr + 50 + 20, 0.05f);
    const auto placed = cs::Placed(w);
    ASSERT_FALSE(placed.empty());
    for (Object* o : placed)
      EXPECT_EQ(o->Name().rfind("Slab", 0), 0u) << o->Name() << " before the first straight";
    // From behind the car (BehindPivot -20) onward.
    EXPECT_NEAR(placed.front()->Position().z, zr - 20 + 5, 0.05f);
  }
}

TEST_F(Stage, AfterTheFirstCrossingTheStraightStretchesCarryTrafficAndPickups) {
  Load();
  // Lays a straight stretch, a crossing and another straight one, so two stretches can carry the
  // stage's own objects.
  LayStretches(world, *stage, 3);
  int traffic = 0, items = 0;
  for (Object* o : cs::Placed(world)) {
    // rfind with position 0 can match only at the start of the name, which makes it a prefix test;
    // each match adds 1.
    traffic += o->Name().rfind("Traffic", 0) == 0;
    items += o->Name().rfind("ItemSpawnerItem", 0) == 0;
  }
  EXPECT_GT(traffic, 0);
  EXPECT_GT(items, 0);
}

TEST_F(Stage, NearAndPastTheEndLineOnlyRunOutPickupsAreLaidAndNeverBeforeTheLine) {
  Load();
  // Twenty of these are straight and at least 60 long up to the line, far more than the 608 of
  // level 1, so the road surely runs past the end.
  LayStretches(world, *stage, 40);
  const float end = stage->levelEnd;
  int runOut = 0;
  for (Object* o : cs::Placed(world)) {
    const std::string& n = o->Name();
    const float z = o->Position().z;
    if (n.rfind("EndItemSpawnerItem", 0) == 0) {
      ++runOut;
      EXPECT_GE(z, end) << "run-out pickup before the line";
    }
    // Because only prefixes match, EndItemSpawnerItem does not count as ItemSpawnerItem here.
    // Ordinary pickups may still lie beyond the line, but by less than 60.
    if (n.rfind("ItemSpawnerItem", 0) == 0 || n.rfind("PassengerSpawnerItem", 0) == 0) {
      EXPECT_LT(z, end + 60) << n << " past the run-out start";
    }
  }
  EXPECT_GT(runOut, 3);
}

TEST_F(Stage, FeverPickupsComeOnFeverStagesOnly) {
  for (int level : {4, 5}) {
    engine::World w;
    cs::StageSpec spec;
    spec.level = level;
    auto* s = cs::LoadStage(w, spec);
    LayStretches(w, *s, 8);
    int fever = 0;
    for (Object* o : cs::Placed(w)) fever += o->Name().rfind("FeverSpawnerItem", 0) == 0;
    EXPECT_EQ(fever > 0, level == 5) << "level " << level;
  }
}

TEST_F(Stage, TheEndLineFiresOnceAndNeverInEndlessMode) {
  for (bool endless : {false, true}) {
    engine::World w;
    cs::StageSpec spec;
    spec.level = 3;
    spec.stage = {{"isEndless", endless}};
    auto* s = cs::LoadStage(w, spec);
    auto* c = w.FindFirst<vehicleController>();
    w.Frame(vs::kFrame);
    // Comes after the first frame, which has set levelEnd; the car is then placed 1 past it.
    c->SetState(State::Run);
    c->rbody->SetKinematic(true);
    Object& body = *c->physicsBody;
    body.SetPosition(Vec3(0, body.Position().y, s->levelEnd + 1));
    c->Owner().SetPosition(body.Position());
    // Thirty frames beyond the line would raise the stored level again and again if the line fired
    // more than once. It must go from 3 to 4 and stay there.
    for (int i = 0; i < 30; ++i) w.Frame(vs::kFrame);
    EXPECT_EQ(engine::StoreOf(w).GetInt("Level"), endless ? 3 : 4);
    EXPECT_EQ(c->isFinish, !endless);
    EXPECT_EQ(c->currentState == State::Crash, !endless);
    EXPECT_FLOAT_EQ(s->Progress(), 1);  // never past 1
  }
}

TEST_F(Stage, DistanceScoreIsZeroWhileRunningCountsTheFlightAndFreezesWhenDead) {
  Load();
  world.Frame(vs::kFrame);
  car->SetState(State::Run);
  PutCarAt(-4990);
  vs::RunFrames(world, 3);
  EXPECT_EQ(StageManager::distanceScore, 0);
  // aliveZ follows the car while it runs and is the zero point for the flight score: -4962.5 is
  // 27.5 beyond it, which counts as 27.
  EXPECT_NEAR(stage->aliveZ, -4990, 1e-3);
  car->SetState(State::Crash);
  PutCarAt(-4962.5f);
  vs::RunFrames(world, 2);
  EXPECT_EQ(StageManager::distanceScore, 27);  // truncated toward zero
  PutCarAt(-4995);                             // behind where it last ran
  vs::RunFrames(world, 2);
  // The car is now 5 behind aliveZ, and the score is held at 0 instead of going negative.
  EXPECT_EQ(StageManager::distanceScore, 0);
  PutCarAt(-4980);
  vs::RunFrames(world, 2);
  car->SetState(State::Dead);
  PutCarAt(-4900);
  vs::RunFrames(world, 2);
  // The last score in flight was 10, from -4980. Had death not frozen it, -4900 would give 90.
  EXPECT_EQ(StageManager::distanceScore, 10);
}

TEST_F(Stage, PauseHoldsTimeAndTheResumeCountdownRunsOnRealTime) {
  cs::StageSpec spec;
  cs::Json scene = cs::StageScene(spec);
  scene["objects"].push_back({{"name", "Countdown"},
                              {"components", cs::Json::array({{{"type", "Text"}}})}});
  // The reference is given by object name in the scene data, so it has to be in place before the
  // scene loads.
  for (auto& o : scene["objects"])
    if (o["name"] == "Stage") o["components"][0]["pauseTimerText"] = "Countdown";
  vs::LoadScene(world, scene, "pause.json");
  stage = world.FindFirst<StageManager>();
  car = world.FindFirst<vehicleController>();
  Object* countdown = world.Find("Countdown");
  world.Frame(vs::kFrame);
  EXPECT_FALSE(countdown->ActiveSelf()) << "the first frame hides the countdown";

  stage->Pause();  // the car is still Ready: no in-game panel, no pause
  EXPECT_FALSE(stage->pause);
  car->SetState(State::Run);
  world.Frame(vs::kFrame);
  stage->Pause();
  EXPECT_TRUE(stage->pause);
  EXPECT_FALSE(stage->pauseEnd);
  EXPECT_EQ(world.GetTime().timeScale, 0);
  const double fixed = world.GetTime().fixedTime;
  vs::RunFrames(world, 120);
  EXPECT_EQ(world.GetTime().fixedTime, fixed) << "no physics while paused";
  // The countdown value has not moved during 120 paused frames; it starts to run only after Play.
  EXPECT_FLOAT_EQ(stage->pauseTime, 0.99999f);

  stage->Play();
  EXPECT_TRUE(countdown->ActiveSelf());
  std::vector<std::string> shown;
  float real = 0;
  // The limit of 3 seconds ends the loop if the countdown never finishes, so the test fails
  // instead of hanging.
  while (!stage->pauseEnd && real < 3) {
    world.Frame(0.05f);
    real += 0.05f;
    const std::string& t = countdown->GetComponent<engine::Text>()->text;
    // Keeps a text only when it changes, so the many frames that show the same digit leave one
    // entry.
    if (shown.empty() || shown.back() != t) shown.push_back(t);
    if (!stage->pauseEnd) {
      // Play alone does not restart the game: time stays stopped until the countdown has ended.
      EXPECT_EQ(world.GetTime().timeScale, 0);
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  // Accepts 20 to 22 steps of 0.05, so about one second of real time with a step of slack either
  // way.
  EXPECT_NEAR(real, 1.05f, 0.051f);
  EXPECT_EQ(world.GetTime().timeScale, 1);
  EXPECT_FALSE(countdown->ActiveSelf());
  vs::RunFrames(world, 2);
  EXPECT_GT(world.GetTime().fixedTime, fixed);
}

TEST_F(Stage, LosingFocusPausesARunningCarOnly) {
  for (State state : {State::Ready, State::Run, State::Crash}) {
    engine::World w;
    auto* s = cs::LoadStage(w, {});
    auto* c = w.FindFirst<vehicleController>();
    w.Frame(vs::kFrame);
    c->SetState(state);
    // Only the event is sent here; the stage is checked after the next frame.
    w.GetInput().ChangeFocus(false);
    w.Frame(vs::kFrame);
    EXPECT_EQ(s->pause, state == State::Run) << vehicleController::StateName(state);
  }
}

TEST_F(Stage, OnePoliceCarIsSwitchedOn) {
  cs::Json scene = cs::StageScene({});
  cs::Json police = cs::Json::array();
  for (int i = 0; i < 3; ++i) {
    scene["objects"].push_back({{"name", "Police" + std::to_string(i)}});
    police.push_back("Police" + std::to_string(i));
  }
  for (auto& o : scene["objects"])
    if (o["name"] == "Stage") o["components"][0]["polices"] = police;
  vs::LoadScene(world, scene, "police.json");
  world.Frame(vs::kFrame);
  int on = 0;
  // Which of the three is on is left open; only the count is fixed.
  for (int i = 0; i < 3; ++i) on += world.Find("Police" + std::to_string(i))->ActiveSelf();
  EXPECT_EQ(on, 1);
}

}  // namespace

namespace {

// A template with one spawner that always spawns and two that are drawn.
cs::Json DrawnCourse() {
  // Side by side: what one spawner places never stands in the room of another's.
  auto spawner = [](const std::string& name, float x) {
    // The gap of 50 is longer than the 10 long stretches laid below, so a spawner that runs places
    // one box per stretch and counting boxes counts spawners.
    return cs::Spawner(name, {{"betweenDistanceMin", 50}, {"betweenDistanceMax", 50}},
                       cs::Json::array({cs::BoxTemplate(name + "Box", Vec3(1, 1, 2), Vec3(x, 0, 0))}));
  };
  // Always is left out of randomSpawners, so it is not subject to the draw. The Sign starts
  // inactive to show that activeObjects switches it on.
  cs::Json course = cs::CourseTemplate("Drawn", 0,
                                       cs::Json::array({spawner("Always", -4), spawner("MaybeA", 0),
                                                        spawner("MaybeB", 4),
                                                        {{"name", "Sign"}, {"active", false}}}),
                                       {{"randomSpawners", {"./MaybeA", "./MaybeB"}},
                                        {"activeObjects", {"./Sign"}}});
  return cs::Json::array({cs::StreamingRoot(), course});
}

TEST(CourseTemplate, RandomSpawnersSpawnByHalvesAndAtLeastOneAlwaysDoes) {
  engine::World world;
  vs::LoadScene(world, vs::Scene(DrawnCourse()), "drawn.json");
  Object* templ = world.Find("Drawn");
  auto* course = templ->GetComponent<game::Course>();
  int both = 0, one = 0;
  for (int i = 0; i < 60; ++i) {
    // Stretches begin 100 apart, so the z window below picks out this round's boxes even while
    // earlier ones are still in the world.
    const float begin = 100.0f * float(i);
    templ->SetActive(true);
    course->SpawnCourse(begin, begin + 10);
    templ->SetActive(false);
    int always = 0, drawn = 0;
    for (Object* o : cs::Placed(world)) {
      const float z = o->Position().z;
      if (z < begin || z > begin + 10) continue;
      always += o->Name() == "AlwaysBox";
      drawn += o->Name() != "AlwaysBox";
    }
    EXPECT_EQ(always, 1) << "stretch " << i;
    EXPECT_GE(drawn, 1) << "stretch " << i << ": none of the drawn spawners spawned";
    both += drawn == 2;
    one += drawn == 1;
  }
  // If each drawn spawner has an even chance, both come up in about a quarter of the 60 rounds,
  // near 15. The low bound of 5 leaves room for chance.
  EXPECT_GT(both, 5);
  EXPECT_GT(one, 5);
  // The template itself is inactive again by now; ActiveSelf looks at the sign's own switch and
  // not at its parent's.
  EXPECT_TRUE(world.Find("Drawn/Sign")->ActiveSelf()) << "active objects are switched on";
  EXPECT_EQ(course->objectSpawners.size(), 3u);
}

}  // namespace

namespace {

TEST(StageLook, FogComesOnSixTimesInTenWithADensityUpTo0005) {
  int on = 0;
  const int runs = 200;
  for (int seed = 0; seed < runs; ++seed) {
    engine::World world;
    // A fixed seed for each run makes the count the same every time, and it is set before loading
    // so that it governs the draws that follow.
    world.GetRandom().Seed(seed);
    cs::LoadStage(world, {});
    world.Frame(vs::kFrame);
    const auto& look = engine::RenderSettingsOf(world);
    on += look.fog;
    EXPECT_GE(look.fogDensity, 0);
    EXPECT_LE(look.fogDensity, 0.005f);
  }
  // Expects 120 foggy runs of 200 and accepts roughly 111 to 129.
  EXPECT_NEAR(double(on) / runs, 0.6, 0.045);
}

TEST(StageWiring, ScreenControlsReachPauseResumeAndBeginThroughTheFieldList) {
  engine::World world;
  auto* stage = cs::LoadStage(world, {});
  auto* car = world.FindFirst<vehicleController>();
  world.Frame(vs::kFrame);
  // Methods are looked up by name in the type's field list, so renaming one there breaks whatever
  // calls it by that name.
  const auto& methods = engine::TypeOf<StageManager>().fields;
  // Must come first: it sets the car running, and Pause is refused while the car is still Ready.
  methods.FindMethod("BeginGame")->call(*stage);
  EXPECT_EQ(car->currentState, State::Run);
  EXPECT_EQ(world.GetTime().timeScale, 1);
  methods.FindMethod("Pause")->call(*stage);
  EXPECT_TRUE(stage->pause);
  methods.FindMethod("Play")->call(*stage);
  // Play clears pause at once, while pauseEnd and the return of time wait for the countdown.
  EXPECT_FALSE(stage->pause);
}

}  // namespace
