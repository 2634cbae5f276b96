// The run's way through the panels on the shipped game scene, as a player taps and presses
// keys: pause and resume by every way there is, and the paid continue.
#include <gtest/gtest.h>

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

}  // namespace
