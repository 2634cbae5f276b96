// The run's way through the panels on the shipped game scene, as a player taps and presses
// keys: pause and resume by every way there is, the paid continue, the way back from the
// garage and the gift screen, Escape over a finished video, the result's buttons after a
// clear, the HUD's level and the coin dial's first frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/AutopilotScreens.h"
#include "course/CourseNPC.h"
#include "course/CourseObject.h"
#include "course/NPCCar.h"
#include "economy/CoinCasino.h"
#include "economy/Shop.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/Layers.h"
#include "screens/UIManager.h"
#include "stage/StageManager.h"
#include "tests/support/ShippedGame.h"
#include "vehicle/vehicleController.h"

namespace {

using shipped::Game;
using State = game::vehicleController::State;

constexpr int kSecond = 60;  // frames
// A level short enough to clear in a few seconds of holding straight on.
const std::string kShortLevel = "StageManager.levelLength={\"x\":150,\"y\":150}";

engine::Button& ButtonAt(Game& g, const std::string& path) {
  auto* b = g.Object(path).GetComponent<engine::Button>();
  if (!b) throw std::runtime_error(path + " is no button");
  return *b;
}

// The title's empty middle: a tap there starts the run, and the finger held drives.
constexpr engine::Vec2 kDrive{270, 480};

void StartDriving(Game& g) {
  g.Frames(10);
  g.Press(kDrive);
  ASSERT_TRUE(g.RunUntil([&] { return g.Car().currentState == State::Run; }, kSecond));
}

// Holds straight on until the car's state is `state` (a crash, the end of the drive).
bool DriveUntil(Game& g, State state, int limit) {
  return g.RunUntil([&] { return g.Car().currentState == state; }, limit);
}

bool ReachResult(Game& g, int limit) {
  return g.RunUntil([&] { return g.Panel() == "resultUI" && g.Ui().ResultButtonsShown(); },
                    limit);
}

// A run that clears the short level: the car crosses the end line and the result comes.
void ClearShortLevel(Game& g) {
  StartDriving(g);
  ASSERT_TRUE(g.RunUntil([&] { return g.Car().isFinish; }, 40 * kSecond));
  g.Release();
  ASSERT_TRUE(ReachResult(g, 30 * kSecond)) << g.Panel();
}

// Level 6 holding straight on meets a barrier within seconds; with one life it ends the drive.
void CrashAtFirstBarrier(Game& g) {
  StartDriving(g);
  ASSERT_TRUE(DriveUntil(g, State::Crash, 40 * kSecond));
}

// ------------------------------------------------------------------ pause and resume

struct PauseWay {
  const char* name;
  void (*pause)(Game&);
};

TEST(ShippedFlow, ResumeGivesTheRunBackAfterEveryWayOfPausing) {
  const PauseWay ways[] = {
      {"space", [](Game& g) { g.Key(engine::Key::Space); }},
      {"escape", [](Game& g) { g.Key(engine::Key::Escape); }},
      {"the HUD's pause button", [](Game& g) { g.TapButton(ButtonAt(g, "UI/InGameUI/Pause")); }},
      {"focus lost",
       [](Game& g) {
         g.LoseFocus();
         g.Frames(2);
         g.GainFocus();
         g.Frames(2);
       }},
  };
  for (const PauseWay& way : ways) {
    SCOPED_TRACE(way.name);
    Game g(shipped::Start("resume"));
    StartDriving(g);
    g.Frames(70);
    g.Release();
    g.Frames(10);
    way.pause(g);
    ASSERT_EQ(g.Panel(), "pauseUI");
    ASSERT_EQ(g.World().GetTime().timeScale, 0);
    g.TapButton(ButtonAt(g, "UI/PauseUI/Card/Resume"));
    g.Frames(90);  // the 3-2-1 countdown
    EXPECT_EQ(g.Panel(), "inGameUI");
    EXPECT_EQ(g.World().GetTime().timeScale, 1);
    // The finger held on the glass drives the car again.
    const float z = g.Car().Owner().Position().z;
    g.Press(kDrive);
    g.Frames(kSecond);
    EXPECT_GT(g.Car().Owner().Position().z, z + 5);
    EXPECT_EQ(g.Car().currentState, State::Run);
  }
}

// ------------------------------------------------------------------ the paid continue

// Traffic, obstacles and walkers switched on around the car.
int ActiveHazards(Game& g) {
  int n = 0;
  for (auto* o : g.Object("Streaming").GetComponentsInChildren<game::CourseObject>()) {
    if (o->Owner().MarkedForDestroy()) continue;
    bool hazard = o->Owner().GetComponent<game::NPCCar>() ||
                  game::layers::IsOn(&o->Owner(), game::layers::NPCCharacter);
    for (auto& child : o->Owner().Children())
      hazard = hazard || game::layers::IsOn(child.get(), game::layers::Obstacle);
    n += hazard;
  }
  return n;
}

TEST(ShippedFlow, APaidContinueClearsTheRoadAroundTheCarAndTheCarDrivesOn) {
  Game g(shipped::Start("continue").Level(6).Gold(200).Set("vehicleController.life=1"));
  CrashAtFirstBarrier(g);
  g.Release();
  ASSERT_TRUE(g.RunUntil([&] { return g.Panel() == "saveMeUI"; }, kSecond));
  g.Frames(20);
  ASSERT_GT(ActiveHazards(g), 0);
  const long gold = g.Stored("Gold");  // 200 and the coins met on the way
  g.TapButton(ButtonAt(g, "UI/SaveMeUI/CoinContinue"));
  EXPECT_EQ(g.Stored("Gold"), gold - 200);
  EXPECT_EQ(g.Panel(), "inGameUI");
  EXPECT_EQ(ActiveHazards(g), 0);
  // Holding on, the car gets away: nothing it was stuck at ends the run again at once.
  g.Press(kDrive);
  g.Frames(kSecond);
  EXPECT_EQ(g.Car().currentState, State::Run);
}

// ------------------------------------------------------------------ back from a sub-screen

struct BackCase {
  const char* name;
  bool fromResult;
  const char* opener;  // the button that opens the screen
  const char* panel;
  bool escape;         // back by the back key rather than the on-screen BACK
};

TEST(ShippedFlow, BackFromTheGarageOrTheGiftGoesToWhereTheScreenWasOpened) {
  const BackCase cases[] = {
      {"garage from the result, BACK", true, "UI/ResultUI/Buttons/Garage", "GarageUI", false},
      {"gift from the result, BACK", true, "UI/ResultUI/Buttons/Gift", "WinACarUI", false},
      {"garage from the result, Escape", true, "UI/ResultUI/Buttons/Garage", "GarageUI", true},
      {"gift from the result, Escape", true, "UI/ResultUI/Buttons/Gift", "WinACarUI", true},
      {"garage from the title, BACK", false, "UI/MainUI/LeftColumn/Garage", "GarageUI", false},
      {"gift from the title, BACK", false, "UI/MainUI/LeftColumn/Gift", "WinACarUI", false},
  };
  for (const BackCase& c : cases) {
    SCOPED_TRACE(c.name);
    Game g(shipped::Start("back").Set(kShortLevel));
    if (c.fromResult) {
      ClearShortLevel(g);
      ASSERT_EQ(g.Stored("Level"), 2);
    } else {
      g.Frames(30);
    }
    const engine::Ref<game::StageManager> stage = &g.Stage();
    g.TapButton(ButtonAt(g, c.opener));
    ASSERT_EQ(g.Panel(), std::string(c.panel) == "GarageUI" ? "garageUI" : "winACarUI");
    if (c.escape)
      g.Key(engine::Key::Escape);
    else
      g.TapButton(ButtonAt(g, std::string("UI/") + c.panel + "/Back"));
    g.Frames(2);
    if (c.fromResult) {
      // The same run's result, with the way on to the prize and the coin dial.
      EXPECT_EQ(stage.Get(), &g.Stage()) << "the scene was reloaded";
      EXPECT_EQ(g.Panel(), "resultUI");
      EXPECT_TRUE(g.Ui().ResultOn());
      EXPECT_TRUE(g.Ui().coinCasino->Owner().ActiveInHierarchy());
      EXPECT_EQ(g.Stored("Level"), 2);
    } else {
      EXPECT_EQ(g.Panel(), "mainUI");
    }
  }
}

// ------------------------------------------------------------------ Escape over a video

TEST(ShippedFlow, EscapeThatClosesAFinishedGiftVideoLeavesTheGiftScreenWithItsDialog) {
  Game g(shipped::Start("escape-video"));
  g.Frames(30);
  const engine::Ref<game::StageManager> stage = &g.Stage();
  g.TapButton(ButtonAt(g, "UI/MainUI/LeftColumn/Gift"));
  ASSERT_EQ(g.Panel(), "winACarUI");
  g.Frames(90);  // the video loads
  g.TapButton(ButtonAt(g, "UI/WinACarUI/Open/Video"));
  ASSERT_TRUE(g.World().GetInput().Covered()) << "no video came up";
  g.Frames(11 * kSecond);  // watched to its end
  ASSERT_TRUE(g.World().GetInput().Covered());
  g.Key(engine::Key::Escape);
  g.Frames(10);
  EXPECT_FALSE(g.World().GetInput().Covered());
  EXPECT_EQ(stage.Get(), &g.Stage()) << "the scene was reloaded";
  EXPECT_EQ(g.Panel(), "winACarUI");
  EXPECT_TRUE(g.Object("UI/WinACarUI/Dialog").ActiveInHierarchy()) << "no ride-it dialog";
}

// ------------------------------------------------------------------ after a clear

// What a finger pressing at `at` reaches on the result panel.
std::vector<std::string> ResultButtonsAt(Game& g, engine::Vec2 at) {
  std::vector<std::string> out;
  for (const auto& b : app::PressableButtons(g.World(), *g.Ui().resultUI))
    if (engine::ScreenRectOf(b.button->Owner()).Contains(at)) out.push_back(b.object);
  return out;
}

TEST(ShippedFlow, AClearedLevelShowsTheWayOnAndACrashTheRetryEachAlone) {
  {
    Game g(shipped::Start("clear").Set(kShortLevel));
    ClearShortLevel(g);
    const engine::Vec2 at = g.CentreOf(g.Object("UI/ResultUI/Buttons/Next"));
    EXPECT_EQ(ResultButtonsAt(g, at), std::vector<std::string>{"Next"});
    EXPECT_FALSE(g.Object("UI/ResultUI/Buttons/Restart").ActiveInHierarchy());
  }
  {
    Game g(shipped::Start("crash").Level(6).Set("vehicleController.life=1"));
    CrashAtFirstBarrier(g);
    g.Release();
    ASSERT_TRUE(g.RunUntil([&] { return g.Panel() == "saveMeUI"; }, kSecond));
    g.TapButton(ButtonAt(g, "UI/SaveMeUI/NoThanks"));
    ASSERT_TRUE(ReachResult(g, 30 * kSecond));
    const engine::Vec2 at = g.CentreOf(g.Object("UI/ResultUI/Buttons/Restart"));
    EXPECT_EQ(ResultButtonsAt(g, at), std::vector<std::string>{"Restart"});
  }
}

TEST(ShippedFlow, TheHudShowsTheLevelDrivenAndTheNextOneAlsoDuringTheClearsFling) {
  Game g(shipped::Start("hud-level").Level(3).Set(kShortLevel));
  StartDriving(g);
  auto shown = [&] {
    return g.Object("UI/InGameUI/LevelMode/From/N").GetComponent<engine::Text>()->text + "-" +
           g.Object("UI/InGameUI/LevelMode/To/N").GetComponent<engine::Text>()->text;
  };
  EXPECT_EQ(shown(), "3-4");
  ASSERT_TRUE(g.RunUntil([&] { return g.Car().isFinish; }, 40 * kSecond));
  g.Frames(5);
  ASSERT_EQ(g.Stored("Level"), 4);
  EXPECT_EQ(shown(), "3-4");
}

TEST(ShippedFlow, TheCoinDialFollowsTheSwingFromTheResultsFirstFrame) {
  Game g(shipped::Start("dial").Set(kShortLevel));
  StartDriving(g);
  ASSERT_TRUE(g.RunUntil([&] { return g.Car().isFinish; }, 40 * kSecond));
  g.Release();
  game::CoinCasino* casino = g.Ui().coinCasino.Get();
  ASSERT_TRUE(g.RunUntil([&] { return casino->Owner().ActiveInHierarchy(); }, 30 * kSecond));
  // The frame it is first drawn.
  EXPECT_GE(casino->Multiplier(), 2);
  EXPECT_EQ(casino->coinText->text, "+" + std::to_string(casino->Multiplier() * casino->winCoin));
  // An angle read back from the rotation comes within 0-360: compare them round the circle.
  EXPECT_NEAR(std::remainder(casino->arrow->LocalEulerAngles().z - casino->ArrowAngle(), 360.0f),
              0, 1e-3);
}

}  // namespace
