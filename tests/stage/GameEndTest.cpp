// The end of a run and what comes between runs: the game end with the best score, its
// leaderboard report and the rating schedule; the paid continue and the road it clears; the
// interstitial gap; restart, next game and level up; the share picture and the near-pass text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "course/CourseObject.h"
#include "course/NPCCar.h"
#include "economy/Shop.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/StoreSystem.h"
#include "game/Layers.h"
#include "screens/UIManager.h"
#include "services/ADManager.h"
#include "services/OrvAudienceNetwork.h"
#include "stage/StageManager.h"
#include "tests/support/FlowScenario.h"
#include "tests/support/TempDir.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/vehicleController.h"

namespace {

namespace fs = flowscenario;
namespace vs = vehiclescenario;
using engine::Object;
using engine::Vec3;
using game::StageManager;
using State = game::vehicleController::State;

// Drives the stage's end-of-run calls against a complete flow scene and reads the outcome from
// three places: the fields of the loaded objects, the key-value store and the captured log. A test
// usually puts the car or the shop into a certain state, calls the stage directly, then steps the
// world so that reloads, removals and timed work can take place. The members of `f` point into the
// scene that was loaded in SetUp. After a reload they belong to the old scene, so the tests look
// the stage, shop and car up again in the world.
class GameEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // The three score values are static and outlive the world of the previous test. They are
    // cleared before the load because the creation of a stage already looks at the reset flag.
    StageManager::score = 0;
    StageManager::distanceScore = 0;
    StageManager::isResetScore = false;
    f = fs::LoadFlow(world);
  }
  engine::Store& Store() { return engine::StoreOf(world); }
  // A crash short of the end line, as the continue panel sees it.
  void Crash() {
    // The run has to begin before the crash. The frame after each change lets the per-frame code
    // react to it, so the continue offer is up on return. The car's isFinish is not touched, which
    // sets this crash apart from a cleared level.
    f.stage->BeginGame();
    world.Frame(vs::kFrame);
    f.car->SetState(State::Crash);
    world.Frame(vs::kFrame);
  }
  // Searching backwards from position 0 can match only at the start of a line, so this is a prefix
  // test. The later "Reported score successfully" line is therefore not counted.
  int Reports(const engine::LogCapture& log) {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.rfind("leaderboard: report ", 0) == 0;
    return n;
  }

  // Declared before `f`, so it is destroyed after it: the pointers in `f` go first.
  engine::World world;
  fs::Flow f;
};

TEST_F(GameEnd, AScoreEqualToTheBestIsNoNewBestAndOnlyAHigherOneIsStoredAndReported) {
  Store().SetInt("BestScore2", 50);
  engine::LogCapture log;
  StageManager::score = 45;
  StageManager::distanceScore = 5;
  // GameEnd first adds the flown distance to the score, 45 + 5 = 50, and only then compares. It
  // also zeroes distanceScore, so a second call can't add the same flight twice.
  EXPECT_FALSE(f.stage->GameEnd()) << "45 + 5 flown equals the best";
  EXPECT_EQ(StageManager::score, 50);
  EXPECT_EQ(StageManager::distanceScore, 0);
  EXPECT_EQ(Store().GetInt("BestScore2"), 50);
  EXPECT_EQ(Reports(log), 0);

  // distanceScore is still 0 from the call above, so the total is 51, one more than the stored 50.
  StageManager::score = 51;
  EXPECT_TRUE(f.stage->GameEnd());
  EXPECT_EQ(Store().GetInt("BestScore2"), 51);
  EXPECT_TRUE(log.Contains("leaderboard: report 51 to 'dashpilerank'"));
  EXPECT_EQ(Reports(log), 1);
  // The report is logged at once, but its confirmation is looked for only after a second of
  // frames, which leaves room for a reply that comes later than the call.
  vs::RunSeconds(world, 1);
  EXPECT_TRUE(log.Contains("Reported score successfully")) << "the stage signed in when it started";
  EXPECT_EQ(Store().GetInt("BestScore2"), 51) << "the best is kept locally anyway";
  // Nothing in this test took the car over the end line, so the run is logged as failed, with its
  // level and final score.
  EXPECT_TRUE(log.Contains("analytics: progression Fail Level1 51"));
}

TEST_F(GameEnd, TheRatingScheduleStepsAtGameEnds4_14And34) {
  std::vector<int> steps;
  std::vector<std::int64_t> firstFour;
  // RateDone counts down once per game end, and when it runs out RateShowCount rises and RateDone
  // is refilled with ten times the new count. The steps thus fall at 4, 4 + 10 = 14, 14 + 20 = 34
  // and 34 + 30 = 64.
  for (int end = 1; end <= 64; ++end) {
    // Comparing the counter just before and just after one call ties each step to the exact game
    // end that caused it.
    const std::int64_t before = Store().GetInt("RateShowCount");
    f.stage->GameEnd();
    if (end <= 4) firstFour.push_back(Store().GetInt("RateDone"));
    if (Store().GetInt("RateShowCount") != before) steps.push_back(end);
  }
  // The fourth end shows 10 and not 0, because the refill happens within the same call that uses
  // up the count.
  EXPECT_EQ(firstFour, (std::vector<std::int64_t>{3, 2, 1, 10}));
  EXPECT_EQ(steps, (std::vector<int>{4, 14, 34, 64}));
  EXPECT_EQ(Store().GetInt("RateShowCount"), 4);
  // The fourth step at end 64 has just refilled the countdown: 4 * 10 = 40.
  EXPECT_EQ(Store().GetInt("RateDone"), 40);
}

TEST_F(GameEnd, AContinueCosts200GoldAnd199IsNotEnough) {
  Crash();
  // One coin short of the price. The refused call must leave gold, count, price and car state as
  // they were.
  f.shop->SetGold(199);
  f.stage->SaveMeCoin();
  EXPECT_EQ(f.shop->GetGold(), 199);
  EXPECT_EQ(f.stage->saveMeCount, 0);
  EXPECT_EQ(f.stage->saveMeNeedCoin, 200);
  EXPECT_EQ(f.car->currentState, State::Crash);
  EXPECT_TRUE(f.ui->IsShown(f.ui->saveMeUI)) << "the offer stays";

  f.shop->SetGold(200);
  f.stage->SaveMeCoin();
  EXPECT_EQ(f.shop->GetGold(), 0);
  EXPECT_EQ(f.stage->saveMeCount, 1);
  // A price of -1 marks the continue as used up for this run.
  EXPECT_EQ(f.stage->saveMeNeedCoin, -1);
  EXPECT_EQ(f.car->currentState, State::Run);
  // The revived run must move at normal speed again.
  EXPECT_EQ(world.GetTime().timeScale, 1);
  EXPECT_TRUE(f.ui->IsShown(f.ui->inGameUI));
}

TEST_F(GameEnd, AUsedUpContinueIsNeverSoldAgainNorOneAfterTheEndLineOrTheResult) {
  // At a price of -1 the gold rule would pay the player a coin for the revival.
  Crash();
  // 500 pays for two continues, so a lack of gold can't be what stops the second one. One sale
  // leaves 300; charging the used-up price of -1 would leave 301.
  f.shop->SetGold(500);
  f.stage->SaveMeCoin();
  // The car crashes again so that its state would allow a sale. Only the used-up continue is left
  // as a reason to refuse.
  f.car->SetState(State::Crash);
  world.Frame(vs::kFrame);
  f.stage->SaveMeCoin();
  EXPECT_EQ(f.shop->GetGold(), 300);
  EXPECT_EQ(f.car->currentState, State::Crash);

  // Each row breaks one condition of a sale: the car is short of the end line, no result is shown,
  // and the car has crashed.
  struct Case {
    const char* what;
    bool finished, resultUp;
    State state;
  };
  for (const Case& c : {Case{"past the end line", true, false, State::Crash},
                        Case{"result up", false, true, State::Dead},
                        Case{"still running", false, false, State::Run}}) {
    // A fresh world per case, so the continue is still unsold and its count starts at 0.
    engine::World w;
    fs::Flow g = fs::LoadFlow(w);
    g.stage->BeginGame();
    w.Frame(vs::kFrame);
    g.car->isFinish = c.finished;
    g.car->SetState(c.state);
    // The result panel comes up some time after the car is dead, so this case needs more than a
    // single frame.
    if (c.resultUp) vs::RunSeconds(w, 0.7f);
    // A guard on the setup: without the intended panel state the refusal below would prove nothing
    // about this case.
    ASSERT_EQ(g.ui->ResultOn(), c.resultUp) << c.what;
    // Twice the price, so the refusal can't come from the gold.
    g.shop->SetGold(400);
    g.stage->SaveMeCoin();
    EXPECT_EQ(g.shop->GetGold(), 400) << c.what;
    EXPECT_EQ(g.stage->saveMeCount, 0) << c.what;
  }
}

TEST_F(GameEnd, TheContinueClearsActiveTrafficObstaclesAndWalkersButKeepsWhatIsSwitchedOff) {
  Object* root = f.stage->streamingRoot.Get();
  ASSERT_NE(root, nullptr);
  // 30 ahead of the car, on the stretch of road that the continue has to clear.
  const float z = f.car->Owner().Position().z + 30;
  // Builds one object under the streaming root. `layer` goes on the object itself, while
  // `obstaclePart` puts the Obstacle layer on a child only, so the clearing has to look below the
  // top object to recognise a barrier.
  auto make = [&](const std::string& name, bool active, std::string_view layer, bool obstaclePart,
                  bool traffic) {
    Object* o = world.CreateObject(name, root);
    // Switched-off objects lie beyond the look-ahead, where the streaming leaves them off.
    o->SetPosition(Vec3(0, 0, active ? z : z + 300));
    if (!layer.empty()) o->SetLayer(world.LayerIndex(layer));
    o->AddComponent<game::CourseObject>();
    if (traffic) o->AddComponent<game::NPCCar>();
    if (obstaclePart) world.CreateObject("Cone", o)->SetLayer(world.LayerIndex("Obstacle"));
    // Switched last, when the components and the child are already in place.
    o->SetActive(active);
    return o;
  };
  make("OurTraffic", true, "NPCCar", false, true);
  make("OurBarrier", true, "", true, false);
  make("OurWalker", true, "NPCCharacter", false, false);
  // The control case: active and close, but neither traffic, walker nor obstacle, so clearing
  // everything nearby would fail the test.
  make("OurTree", true, "", false, false);
  make("FarBarrier", false, "", true, false);
  make("FarTraffic", false, "NPCCar", false, true);
  make("FarWalker", false, "NPCCharacter", false, false);
  Crash();
  f.shop->SetGold(200);
  f.stage->SaveMeCoin();
  world.Frame(vs::kFrame);
  // The stage lays its own objects under the same root. A set of names is enough, since the test
  // only asks whether its own distinct names are still among them.
  std::set<std::string> left;
  for (auto& c : root->Children())
    if (c->Name() != "" && !c->MarkedForDestroy()) left.insert(c->Name());
  for (const char* gone : {"OurTraffic", "OurBarrier", "OurWalker"})
    EXPECT_FALSE(left.count(gone)) << gone;
  for (const char* kept : {"OurTree", "FarBarrier", "FarTraffic", "FarWalker"})
    EXPECT_TRUE(left.count(kept)) << kept;
}

TEST_F(GameEnd, InterstitialsAreAskedForAtMostEvery40RealSecondsAndOnlyWhenReady) {
  Object* ads = world.CreateObject("Ads");
  auto* network = ads->AddComponent<game::OrvAudienceNetwork>();
  auto* manager = ads->AddComponent<game::ADManager>();
  manager->audienceNetwork = network;
  f.stage->adManager = manager;
  engine::LogCapture log;
  // Counts the requests by their log line, wherever the phrase stands in it.
  auto shown = [&] {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.find("ad Show Interstitial") != std::string::npos;
    return n;
  };
  // Read once. No frame is stepped in this test, so all the offsets below can be taken from this
  // one moment.
  const float now = float(world.GetTime().realtimeSinceStartup);
  // 45 seconds back is already 5 past the gap of 40.
  EXPECT_NEAR(f.stage->exInterstitialime, now - 45, 0.1f) << "a new stage is eligible at once";
  f.stage->ShowInterstitial();
  EXPECT_EQ(shown(), 0) << "none ready";
  // If a request with no ad ready reset the clock, the player would next be eligible only 40
  // seconds later, without having seen an ad.
  EXPECT_NEAR(f.stage->exInterstitialime, now - 45, 0.1f) << "the clock is not reset";
  network->isLoadedinterstitial = true;
  f.stage->ShowInterstitial();
  EXPECT_EQ(shown(), 1);
  EXPECT_NEAR(f.stage->exInterstitialime, now, 0.01f);
  // 39.5 and, below, 40.5 seconds lie half a second on either side of the limit, so small timing
  // differences can't tip the result.
  f.stage->exInterstitialime = now - 39.5f;
  f.stage->ShowInterstitial();
  EXPECT_EQ(shown(), 1) << "within 40 s of the last one";
  f.stage->exInterstitialime = now - 40.5f;
  f.stage->ShowInterstitial();
  EXPECT_EQ(shown(), 2);
}

TEST_F(GameEnd, RestartBanksTheRunsGoldExactlyOnceAndStartsAFreshStage) {
  // The scene starts with 200 gold, so banking these 50 once gives 250 and banking them twice
  // would give 300.
  f.shop->GainCurrentGold(50);
  StageManager* old = f.stage;
  // Time stands still, as under a pause. Restart has to set it going again, or the new run would
  // start frozen.
  world.GetTime().timeScale = 0;
  f.stage->Restart();
  EXPECT_EQ(f.shop->GetCurrentGold(), 0);
  EXPECT_EQ(f.shop->GetGold(), 250);
  EXPECT_EQ(world.GetTime().timeScale, 1);
  // The reload takes effect in the next frame, not inside Restart. From here on the members of `f`
  // are stale, and `old` serves only for comparing addresses.
  world.Frame(vs::kFrame);
  auto* fresh = world.FindFirst<StageManager>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old);
  // The old shop also banks when its scene goes away. Restart has already emptied the current
  // gold, so that second path has nothing left to add.
  EXPECT_EQ(world.FindFirst<game::Shop>()->GetGold(), 250)
      << "banked once, not again on the way out";
  EXPECT_EQ(world.FindFirst<game::Shop>()->GetCurrentGold(), 0);
}

TEST_F(GameEnd, ASceneLeftAnotherWayStillBanksTheResultsGold) {
  f.shop->GainCurrentGold(30);
  // The scene is loaded directly, without Restart, so the banking has to come from the old scene
  // being torn down: 200 + 30 = 230.
  world.LoadScene(world.SceneName());
  world.Frame(vs::kFrame);
  EXPECT_EQ(world.FindFirst<game::Shop>()->GetGold(), 230);
}

// Doesn't use the fixture, because the world has to be destroyed in the middle of the test.
TEST(GameClose, ClosingTheGameBanksTheResultsGoldInTheSaveFile) {
  const auto dir = testsupport::TempDir() / "close";
  std::filesystem::create_directories(dir);
  const auto path = dir / "save.db";
  {
    engine::World world;
    // The file store goes in before the scene is loaded, so whatever the scene reads or writes
    // from its start on uses this file.
    world.GetSystem<engine::StoreSystem>().store = engine::Store::Open(path);
    fs::Flow f = fs::LoadFlow(world);
    // Current gold is not yet banked, while GainGold adds to the total directly. Both must reach
    // the file: 200 + 40 + 3 = 243.
    f.shop->GainCurrentGold(40);
    f.shop->GainGold(3);
  }  // the window closes: the world goes with everything in it
  // Opened anew from the same path, so only what was really written to disk counts.
  engine::Store again = engine::Store::Open(path);
  EXPECT_EQ(again.GetInt("Gold"), 243);
}

TEST_F(GameEnd, NextGameRestartsAfterACrashAndOpensThePrizePanelAfterAClear) {
  f.shop->GainCurrentGold(20);
  f.car->SetState(State::Crash);
  // isFinish is still false, so NextGame takes the restart route.
  f.stage->NextGame();
  EXPECT_EQ(f.shop->GetGold(), 220) << "a restart: the gold is banked";
  vs::RunFrames(world, 2);
  auto* again = world.FindFirst<StageManager>();
  EXPECT_NE(again, f.stage) << "the scene was reloaded";
  EXPECT_EQ(again->level, 1) << "the same level";

  auto* ui = world.FindFirst<game::UIManager>();
  auto* car = world.FindFirst<game::vehicleController>();
  // The same crashed state as before, but past the end line. This flag alone sends NextGame to the
  // prize panel.
  car->isFinish = true;
  car->SetState(State::Crash);
  again->NextGame();
  vs::RunFrames(world, 2);
  EXPECT_EQ(world.FindFirst<StageManager>(), again) << "no reload";
  // Comparing the whole list also proves that no other panel stayed open.
  EXPECT_EQ(fs::ActivePanels(*ui), std::vector<std::string>{"PrizeUI"});
}

TEST_F(GameEnd, TheEndLineRaisesTheLevelOnceAndShowsTheStageClearWithoutAContinue) {
  f.stage->BeginGame();
  world.Frame(vs::kFrame);
  // A kinematic body is not moved by forces or gravity, so it stays where the test puts it.
  f.car->rbody->SetKinematic(true);
  // The physics body and the car's own object are separate, so both have to be moved. The body
  // keeps its height.
  Object& body = *f.car->physicsBody;
  body.SetPosition(Vec3(0, body.Position().y, f.stage->levelEnd + 5));
  f.car->Owner().SetPosition(body.Position());
  // Several frames beyond the line: a check that fired in each of them would raise the level past
  // 2.
  vs::RunFrames(world, 3);
  EXPECT_TRUE(f.car->isFinish);
  EXPECT_EQ(Store().GetInt("Level"), 2);
  EXPECT_TRUE(f.ui->stageClear->ActiveSelf());
  EXPECT_TRUE(f.ui->nextStageButton->ActiveSelf());
  EXPECT_FALSE(f.ui->IsShown(f.ui->saveMeUI)) << "a cleared level is not for sale";
}

TEST_F(GameEnd, LevelUpRaisesTheStoredLevelForTheNextLoad) {
  // Two calls must give 1 to 2 to 3. The step is taken from the stored level, since counting from
  // the stage's own level, which stays 1, would store 2 both times.
  f.stage->LevelUp();
  f.stage->LevelUp();
  EXPECT_EQ(Store().GetInt("Level"), 3);
  EXPECT_EQ(f.stage->level, 1);
}

TEST_F(GameEnd, TheSharePictureIsKeptAsPngAndWrittenBesideTheStore) {
  const auto dir = testsupport::TempDir() / "share";
  std::filesystem::create_directories(dir);
  // Put in after the scene was loaded, so the picture's path has to be worked out from the current
  // store when it is needed.
  world.GetSystem<engine::StoreSystem>().store = engine::Store::Open(dir / "save.db");
  EXPECT_EQ(f.stage->SharePicturePath(), (dir / "share.png").string());
  f.stage->KeepSharePicture(engine::Picture{});  // nothing was drawn: no file
  EXPECT_EQ(f.stage->imgLength, 0u);
  EXPECT_FALSE(std::filesystem::exists(dir / "share.png"));
  // The share control asks for the next drawn frame; the renderer hands it over.
  f.stage->ShareGame();
  auto& queue = world.GetSystem<engine::ScreenshotQueue>().pending;
  ASSERT_EQ(queue.size(), 1u);
  ASSERT_TRUE(queue[0].done);
  // The test plays the renderer's part and calls the waiting callback itself. The picture is 2
  // wide and 1 high, with four bytes per pixel: one red, one blue.
  queue[0].done(engine::Picture{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}});
  // A PNG file opens with an 8-byte signature, so real content must be longer. The letter checked
  // below is its second byte.
  ASSERT_GT(f.stage->imgLength, 8u);
  EXPECT_EQ(f.stage->imgLength, f.stage->imgBytes.size());
  EXPECT_EQ(f.stage->imgBytes[1], 'P');
  EXPECT_EQ(f.stage->shareIMG.width, 2);
  std::ifstream in(dir / "share.png", std::ios::binary);
  // The empty braces become a default iterator, which marks the end of the stream, so the whole
  // file is read.
  std::vector<char> file((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(file.size(), f.stage->imgLength);
}

TEST_F(GameEnd, TheNearPassTextIsACopyThatGoesAfterTwoSeconds) {
  Object* text = world.CreateObject("SoClose", world.Find("Screens"));
  text->SetLocalPosition(Vec3(3, 4, 0));
  // The original is a switched-off pattern; the copy must be switched on while this one stays as
  // it is.
  text->SetActive(false);
  f.stage->soCloseText = text;
  f.stage->PlaySoClose();
  std::vector<Object*> copies;
  for (auto& c : world.Find("Screens")->Children())
    if (c->Name() == "SoClose" && c.get() != text) copies.push_back(c.get());
  // The original has the same name and was left out by its address, so this counts copies only.
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(copies[0]->ActiveSelf());
  EXPECT_EQ(copies[0]->LocalPosition(), Vec3(3, 4, 0));
  // 1.9 seconds, then 2.1 in total: the two checks enclose the lifetime of 2 seconds.
  vs::RunSeconds(world, 1.9f);
  EXPECT_FALSE(copies[0]->MarkedForDestroy());
  vs::RunSeconds(world, 0.2f);
  int left = 0;
  for (auto& c : world.Find("Screens")->Children()) left += c->Name() == "SoClose";
  EXPECT_EQ(left, 1) << "only the switched-off original stays";
}

TEST(StageWiring, EveryButtonEntryPointIsListed) {
  // Controls reach these methods through their names in the field list. A renamed or unlisted
  // method would still compile, and only a lookup like this one notices it.
  const auto& methods = engine::TypeOf<StageManager>().fields;
  for (const char* m : {"SaveMeCoin", "Restart", "NextGame", "LevelUp", "ShowInterstitial",
                        "PlaySoClose", "ShareGame", "SaveMeFree", "GetFreeCoin", "RateGame",
                        "Scoreboard", "ShareGameScreenShot", "Pause", "Play", "BeginGame"})
    EXPECT_NE(methods.FindMethod(m), nullptr) << m;
  const auto& ui = engine::TypeOf<game::UIManager>().fields;
  for (const char* m : {"NextGameView", "SelectGameView", "ChangeToResultScene", "PlayEndlessMode",
                        "BackToEXScene", "NoThanks", "OnSaveMeFree", "OnFreeCoin", "OnNeedCoin",
                        "OnChangeTestStage", "StartTestStage"})
    EXPECT_NE(ui.FindMethod(m), nullptr) << m;
}

}  // namespace
