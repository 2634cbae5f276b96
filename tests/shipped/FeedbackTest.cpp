// What the shipped game shows as a run goes: the fatal crash slowed for a moment while the
// continue offer counts real seconds, full speed again at the result and after a continue;
// "so close" and a flying coin on a near pass; a hit's heart flash and camera shake; stage
// clear and a new best during the fling; the hold hint fading with speed; the pause button
// clear of the level bar on tall and small screens; focus lost during the resume countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "course/NPCCar.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/CameraShake.h"
#include "economy/Shop.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "screens/SaveMeUI.h"
#include "screens/UIManager.h"
#include "stage/StageManager.h"
#include "tests/support/ShippedGame.h"
#include "vehicle/vehicleController.h"

namespace {

using shipped::Game;
using State = game::vehicleController::State;

constexpr int kSecond = 60;  // frames of 1/60 s
constexpr engine::Vec2 kDrive{270, 480};
const std::string kShortLevel = "StageManager.levelLength={\"x\":150,\"y\":150}";

void StartDriving(Game& g) {
  g.Frames(10);
  g.Press(kDrive);
  ASSERT_TRUE(g.RunUntil([&] { return g.Car().currentState == State::Run; }, kSecond));
}

engine::Button& ButtonAt(Game& g, const std::string& path) {
  return *g.Object(path).GetComponent<engine::Button>();
}

float TimeScale(Game& g) { return g.World().GetTime().timeScale; }

// Active copies of a template (the template itself is switched off) under `parent`.
int ActiveCopies(Game& g, const std::string& parent, const std::string& name) {
  int n = 0;
  for (auto& child : g.Object(parent).Children())
    n += child->Name() == name && child->ActiveSelf() && !child->MarkedForDestroy();
  return n;
}

// Level 6 holding straight on meets a barrier within seconds; with one life it ends the drive.
void CrashFatally(Game& g) {
  StartDriving(g);
  ASSERT_TRUE(g.RunUntil([&] { return g.Car().currentState == State::Crash; }, 40 * kSecond));
  g.Release();
}

TEST(ShippedFeedback, TheFatalCrashIsSlowedWhileTheOfferCountsRealSeconds) {
  Game g(shipped::Start("slow").Level(6).Set("vehicleController.life=1"));
  CrashFatally(g);
  g.Frames(1);
  ASSERT_EQ(g.Panel(), "saveMeUI");
  EXPECT_LT(TimeScale(g), 0.5f) << "the crash plays slowed";
  auto& offer = *g.Object("UI/SaveMeUI").GetComponent<game::SaveMeUI>();
  int frames = 1, slowFrames = 0;
  while (offer.Shown() > 0 && frames < 10 * kSecond) {
    g.Frames(1);
    ++frames;
    slowFrames += TimeScale(g) < 1;
  }
  // A count of 1 shows its 1 for two seconds, slowed crash or not.
  EXPECT_NEAR(frames / float(kSecond), 2.0f, 0.05f);
  EXPECT_GT(slowFrames, kSecond / 4);
  EXPECT_LT(slowFrames, kSecond) << "the slow moment is short";
  EXPECT_EQ(TimeScale(g), 1);
}

// However long the slow moment is set, the result and a continue come at full speed.
TEST(ShippedFeedback, TimeIsAtFullSpeedWhenTheResultShowsOrAContinueResumes) {
  for (bool takeContinue : {false, true}) {
    SCOPED_TRACE(takeContinue ? "continue" : "result");
    Game g(shipped::Start(takeContinue ? "slow-continue" : "slow-result")
               .Level(6)
               .Gold(400)
               .Set("vehicleController.life=1")
               .Set("StageManager.crashSlowTime=5"));
    CrashFatally(g);
    ASSERT_TRUE(g.RunUntil([&] { return g.Panel() == "saveMeUI"; }, kSecond));
    ASSERT_LT(TimeScale(g), 1);
    if (takeContinue) {
      g.TapButton(ButtonAt(g, "UI/SaveMeUI/CoinContinue"));
      ASSERT_EQ(g.Car().currentState, State::Run);
      EXPECT_EQ(TimeScale(g), 1);
      EXPECT_FALSE(g.Stage().SlowMotionOn());
      g.Frames(2 * kSecond);
      EXPECT_EQ(TimeScale(g), 1) << "the old slow moment does not come back";
    } else {
      g.TapButton(ButtonAt(g, "UI/SaveMeUI/NoThanks"));
      ASSERT_TRUE(g.RunUntil([&] { return g.Panel() == "resultUI"; }, 30 * kSecond));
      // The result's interstitial holds time itself (at 0) until it closes.
      EXPECT_FALSE(g.Stage().SlowMotionOn());
      EXPECT_NE(TimeScale(g), 0.3f);
      ASSERT_TRUE(g.RunUntil([&] { return TimeScale(g) == 1; }, 30 * kSecond));
      g.Frames(kSecond);
      EXPECT_EQ(TimeScale(g), 1);
    }
  }
}

TEST(ShippedFeedback, ANearPassShowsSoCloseAndItsCoinFliesToTheCounter) {
  Game g(shipped::Start("so-close"));
  StartDriving(g);
  g.Frames(kSecond);
  game::NPCCar* traffic = nullptr;
  for (auto* car : g.Object("Streaming").GetComponentsInChildren<game::NPCCar>())
    if (!car->isCarPassDone) traffic = car;
  ASSERT_NE(traffic, nullptr);
  auto* collider = traffic->Owner().GetComponentInChildren<engine::Collider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(ActiveCopies(g, "UI/InGameUI", "SoClose"), 0);
  const long gold = g.Stored("Gold");
  // The car's pass volumes: in front, then behind, then behind left: one pass overtaken.
  g.Car().OnCarPassEnter(*collider, true);
  g.Car().OnCarPassEnter(*collider, false);
  g.Car().OnCarPassExit(*collider, false);
  g.Frames(1);
  EXPECT_EQ(g.Stored("Gold"), gold + 1);
  EXPECT_EQ(ActiveCopies(g, "UI/InGameUI", "SoClose"), 1);
  EXPECT_EQ(ActiveCopies(g, "UI/InGameUI", "FlyingCoin"), 1);
  g.Frames(kSecond);
  EXPECT_EQ(ActiveCopies(g, "UI/InGameUI", "FlyingCoin"), 0) << "the coin has landed";
  g.Frames(2 * kSecond);
  EXPECT_EQ(ActiveCopies(g, "UI/InGameUI", "SoClose"), 0);
}

TEST(ShippedFeedback, CoinsPaidTogetherFlyOneAfterAnotherAtMostFiveAtOnce) {
  Game g(shipped::Start("coins"));
  StartDriving(g);
  g.Frames(kSecond);
  for (int paid : {3, 20}) {
    SCOPED_TRACE(paid);
    g.Shop().GainGold(paid);
    g.Frames(20);  // every coin is on its way, none has landed
    std::vector<float> xs;
    for (auto& child : g.Object("UI/InGameUI").Children())
      if (child->Name() == "FlyingCoin" && child->ActiveSelf())
        xs.push_back(child->GetComponent<engine::RectTransform>()->anchoredPosition.x +
                     child->GetComponent<engine::RectTransform>()->anchoredPosition.y);
    EXPECT_EQ(xs.size(), size_t(std::min(paid, 5)));
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(std::unique(xs.begin(), xs.end()), xs.end()) << "each on its own way";
    g.Frames(2 * kSecond);
  }
}

TEST(ShippedFeedback, AHitFlashesTheHeartItCostAndShakesTheView) {
  Game g(shipped::Start("hit").Level(6));
  StartDriving(g);
  ASSERT_TRUE(g.RunUntil([&] { return g.Car().life < 3; }, 40 * kSecond));
  g.Frames(1);
  EXPECT_EQ(ActiveCopies(g, "UI/InGameUI/Hearts", "HeartFlash"), 1);
  auto* shake = g.World().FindFirst<engine::CameraShake>();
  ASSERT_NE(shake, nullptr);
  EXPECT_GT(shake->Left(), 0);
  g.Frames(kSecond);
  EXPECT_EQ(ActiveCopies(g, "UI/InGameUI/Hearts", "HeartFlash"), 0);
  EXPECT_EQ(shake->Left(), 0);
}

TEST(ShippedFeedback, StageClearAndANewBestPopInDuringTheFlingAndGiveWayToTheResult) {
  for (long best : {0L, 1000000L}) {
    SCOPED_TRACE(best);
    Game g(shipped::Start("moments").Store("BestScore2", best).Set(kShortLevel));
    StartDriving(g);
    ASSERT_TRUE(g.RunUntil([&] { return g.Car().isFinish; }, 40 * kSecond));
    g.Release();
    g.Frames(2);
    EXPECT_TRUE(g.Object("Moments/StageClear").ActiveInHierarchy());
    EXPECT_EQ(TimeScale(g), 1) << "a clear is no crash: its fling plays at full speed";
    bool newBest = false, atTheTop = false;
    g.RunUntil([&] {
      newBest = newBest || g.Object("Moments/NewBestOnClear").ActiveInHierarchy();
      atTheTop = atTheTop || g.Object("Moments/NewBest").ActiveInHierarchy();
      return g.Panel() == "resultUI";
    }, 30 * kSecond);
    EXPECT_EQ(newBest, best == 0) << "under stage clear";
    EXPECT_FALSE(atTheTop) << "the top one, over the HUD's level bar, is for a crash";
    EXPECT_FALSE(g.Object("Moments/StageClear").ActiveInHierarchy());
    EXPECT_FALSE(g.Object("Moments/NewBestOnClear").ActiveInHierarchy());
  }
}

TEST(ShippedFeedback, ANewBestAtACrashPopsInAboveTheContinueOffer) {
  Game g(shipped::Start("crash-best").Level(6).Store("BestScore2", 0).Set("vehicleController.life=1"));
  CrashFatally(g);
  ASSERT_TRUE(g.RunUntil([&] { return g.Object("Moments/NewBest").ActiveInHierarchy(); },
                         2 * kSecond));
  EXPECT_FALSE(g.Object("Moments/NewBestOnClear").ActiveInHierarchy());
  EXPECT_FALSE(g.Object("Moments/StageClear").ActiveInHierarchy());
}

TEST(ShippedFeedback, TheHoldHintFadesOnceTheCarIsAtSpeed) {
  Game g(shipped::Start("hold"));
  g.Frames(10);
  g.Press(kDrive);
  g.Frames(2);
  auto alpha = [&] { return g.Object("UI/InGameUI/ReleaseFinger/Hold").GetComponent<engine::Text>()->color.a; };
  EXPECT_GT(alpha(), 0.9f);
  // Half way through the fade's speeds (6 to 16 units a second) it is part faded.
  ASSERT_TRUE(g.RunUntil([&] { return g.Car().zVel > 11; }, 5 * kSecond));
  EXPECT_GT(alpha(), 0.1f);
  EXPECT_LT(alpha(), 0.9f);
  ASSERT_TRUE(g.RunUntil([&] { return g.Car().zVel > 16.5f; }, 5 * kSecond));
  EXPECT_EQ(alpha(), 0);
}

TEST(ShippedFeedback, ThePauseButtonStaysClearOfTheLevelBarOnTallAndSmallScreens) {
  Game g(shipped::Start("pause-layout"));
  StartDriving(g);
  for (engine::Vec2 size : {engine::Vec2(1170, 2532), engine::Vec2(540, 960),
                            engine::Vec2(1080, 2400)}) {
    SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
    g.World().GetInput().SetScreenSize(int(size.x), int(size.y));
    const engine::UiRect pause = engine::ScreenRectOf(g.Object("UI/InGameUI/Pause"));
    const engine::UiRect bar = engine::ScreenRectOf(g.Object("UI/InGameUI/LevelMode/To"));
    const engine::UiRect score = engine::ScreenRectOf(g.Object("UI/InGameUI/Score"));
    for (const engine::UiRect& other : {bar, score}) {
      const bool apart = pause.min.x >= other.max.x || pause.max.x <= other.min.x ||
                         pause.min.y >= other.max.y || pause.max.y <= other.min.y;
      EXPECT_TRUE(apart);
    }
    EXPECT_LE(pause.max.x, size.x);
  }
}

TEST(ShippedFeedback, FocusLostDuringTheResumeCountdownPausesAgain) {
  Game g(shipped::Start("focus-countdown"));
  StartDriving(g);
  g.Frames(kSecond);
  g.Release();
  g.Key(engine::Key::Space);
  ASSERT_EQ(g.Panel(), "pauseUI");
  g.TapButton(ButtonAt(g, "UI/PauseUI/Card/Resume"));
  g.Frames(10);
  ASSERT_EQ(g.Panel(), "inGameUI");
  ASSERT_FALSE(g.Stage().pauseEnd) << "still counting down";
  g.LoseFocus();
  g.Frames(2);
  EXPECT_EQ(g.Panel(), "pauseUI");
  EXPECT_TRUE(g.Stage().pause);
  EXPECT_EQ(TimeScale(g), 0);
  g.GainFocus();
  g.Frames(2 * kSecond);
  EXPECT_EQ(TimeScale(g), 0) << "the run waits for the resume button";
  EXPECT_FALSE(g.Object("Hud/Countdown").ActiveInHierarchy()) << "no frozen digit over the panel";
}

}  // namespace
