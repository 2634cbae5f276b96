// Every button of every panel of the shipped game scene, tapped as a finger taps it once the
// game has brought it up, with what the tap must do. A button the scene gains without a row
// here fails the test, and so does a row whose button the scene lost.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "economy/CoinCasino.h"
#include "economy/Shop.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "screens/GarageScene.h"
#include "screens/PrizeUI.h"
#include "screens/UIManager.h"
#include "stage/StageManager.h"
#include "tests/support/ShippedGame.h"
#include "vehicle/vehicleController.h"

namespace {

using shipped::Game;
using State = game::vehicleController::State;

constexpr int kSecond = 60;
const std::string kShortLevel = "StageManager.levelLength={\"x\":100,\"y\":100}";
constexpr engine::Vec2 kDrive{270, 480};
constexpr engine::Vec2 kBesideTheCard{270, 60};  // on a modal's blocker, below its card

std::string PathOf(const engine::Object& o) {
  std::string path = o.Name();
  for (const engine::Object* p = o.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
  return path;
}

// ------------------------------------------------------------------ where a button shows

enum class Where {
  Title,        // the title panel of a fresh save
  Run,          // driving
  Pause,        // paused in a run
  Offer,        // the continue offer after a crash
  CrashResult,  // the result of a run that crashed, its buttons up
  ClearResult,  // the result of a cleared level, its buttons up
  Prize,        // the prize panel after clearing level 1
  PrizeDue,     // the prize panel after clearing level 5: the prize car can be won
  Coins,        // the coin panel from the title
  Garage,       // the garage from the title
  Gift,         // the gift screen from the title
  GiftWon,      // the gift screen with a prize just won and its ride-it dialog
  Offline,      // the offer of gold for time away
};

// The save and the settings a button's screen needs.
shipped::Start SettingFor(Where w) {
  shipped::Start s("buttons");
  switch (w) {
    case Where::Offer:
    case Where::CrashResult:
      return s.Level(6).Gold(200).Set("vehicleController.life=1");
    case Where::ClearResult:
    case Where::Prize:
      return s.Set(kShortLevel);
    case Where::PrizeDue:
      return s.Level(5).Set(kShortLevel);
    case Where::Garage:
      // A second car and a second rider owned, and the third ones chosen: every garage
      // button has something to do.
      return s.Store("Car1", 1).Store("Car2", 1).Store("selectedCar", 2).Store("Character0", 1)
          .Store("Character1", 1).Store("selectedCharacter", 1);
    case Where::Title:
    case Where::GiftWon:
      return s.Gold(1000);
    default:
      return s;
  }
}

void Drive(Game& g) {
  g.Frames(10);
  g.Press(kDrive);
  ASSERT_TRUE(g.RunUntil([&] { return g.Car().currentState == State::Run; }, kSecond));
}

engine::Button& ButtonAt(Game& g, const std::string& path) {
  return *g.Object(path).GetComponent<engine::Button>();
}

void BringUp(Game& g, Where w) {
  auto result = [&] {
    ASSERT_TRUE(g.RunUntil(
        [&] { return g.Panel() == "resultUI" && g.Ui().ResultButtonsShown(); }, 30 * kSecond));
  };
  auto clear = [&] {
    Drive(g);
    ASSERT_TRUE(g.RunUntil([&] { return g.Car().isFinish; }, 40 * kSecond));
    g.Release();
    result();
  };
  auto crash = [&] {
    Drive(g);
    ASSERT_TRUE(g.RunUntil([&] { return g.Car().currentState == State::Crash; }, 40 * kSecond));
    g.Release();
    ASSERT_TRUE(g.RunUntil([&] { return g.Panel() == "saveMeUI"; }, kSecond));
    g.Frames(20);
  };
  g.Frames(30);
  switch (w) {
    case Where::Title:
      break;
    case Where::Run:
      Drive(g);
      g.Frames(30);
      g.Release();  // the finger comes off the glass to tap
      g.Frames(5);
      break;
    case Where::Pause:
      Drive(g);
      g.Frames(30);
      g.Release();
      g.Frames(5);
      g.Key(engine::Key::Space);
      break;
    case Where::Offer:
      crash();
      break;
    case Where::CrashResult:
      crash();
      g.TapButton(ButtonAt(g, "UI/SaveMeUI/NoThanks"));
      result();
      break;
    case Where::ClearResult:
      clear();
      break;
    case Where::Prize:
    case Where::PrizeDue:
      clear();
      g.TapButton(ButtonAt(g, "UI/ResultUI/Buttons/Next"));
      g.Frames(3 * kSecond);  // the bar fills, the buttons come
      break;
    case Where::Coins:
      g.TapButton(ButtonAt(g, "UI/MainUI/LeftColumn/Coins"));
      break;
    case Where::Garage:
      g.TapButton(ButtonAt(g, "UI/MainUI/LeftColumn/Garage"));
      break;
    case Where::Gift:
      g.TapButton(ButtonAt(g, "UI/MainUI/LeftColumn/Gift"));
      g.Frames(90);  // the video loads
      break;
    case Where::GiftWon:
      g.TapButton(ButtonAt(g, "UI/MainUI/LeftColumn/Gift"));
      g.TapButton(ButtonAt(g, "UI/WinACarUI/Open/Buy"));
      g.Frames(2 * kSecond);  // the box shakes, bursts, and the offer comes
      break;
    case Where::Offline:
      g.LoseFocus();
      g.Frames(2);
      g.AdvanceClock(30 * 60);
      g.GainFocus();
      g.Frames(3 * kSecond);  // the plain amount's button comes after a while
      break;
  }
}

// ------------------------------------------------------------------ what a tap must do

// What the game held just before the tap.
struct Before {
  engine::Ref<game::StageManager> stage;  // empty once the scene has been reloaded
  std::string panel;
  std::map<std::string, long> store;
  long pendingGold;
};

const char* const kKeys[] = {"Gold", "Level", "CameraView", "Music", "LevelUp0", "LevelUp1",
                             "LevelUp2", "selectedCar", "selectedCharacter"};

Before Snapshot(Game& g) {
  Before b{&g.Stage(), g.Panel(), {}, g.Shop().GetCurrentGold()};
  for (const char* k : kKeys) b.store[k] = g.Stored(k);
  return b;
}

using Check = std::function<void(Game&, const Before&)>;

Check Panel(const std::string& panel) {
  return [panel](Game& g, const Before& b) {
    EXPECT_EQ(g.Panel(), panel);
    EXPECT_EQ(b.stage.Get(), &g.Stage()) << "the scene was reloaded";
  };
}

// The game scene started afresh on its title panel, the pending gold banked.
Check Reloaded(long level) {
  return [level](Game& g, const Before& b) {
    EXPECT_FALSE(b.stage) << "the scene was not reloaded";
    EXPECT_EQ(g.Panel(), "mainUI");
    EXPECT_EQ(g.Stored("Level"), level);
    EXPECT_EQ(g.Stored("Gold"), b.store.at("Gold") + b.pendingGold);
  };
}

Check Stored(const std::string& key, long delta, const std::string& panel) {
  return [=](Game& g, const Before& b) {
    EXPECT_EQ(g.Stored(key), b.store.at(key) + delta) << key;
    EXPECT_EQ(g.Panel(), panel);
  };
}

Check Upgrade(int i) {
  return [i](Game& g, const Before& b) {
    const std::string key = "LevelUp" + std::to_string(i);
    EXPECT_EQ(g.Stored(key), b.store.at(key) + 1);
    EXPECT_EQ(g.Stored("Gold"), b.store.at("Gold") - 100);
    EXPECT_EQ(g.Panel(), "mainUI");
  };
}

// A rewarded video comes up over the game.
Check Video() {
  return [](Game& g, const Before&) {
    g.Frames(kSecond);
    EXPECT_TRUE(g.World().GetInput().Covered()) << "no video came up";
  };
}

Check GarageCar(int index) {
  return [index](Game& g, const Before&) {
    EXPECT_EQ(g.World().FindFirst<game::GarageScene>()->currentCarIndex, index);
    EXPECT_EQ(g.Panel(), "garageUI");
  };
}

Check GarageRider(int index) {
  return [index](Game& g, const Before&) {
    EXPECT_EQ(g.World().FindFirst<game::GarageScene>()->uiCharacterIndex, index);
    EXPECT_EQ(g.Panel(), "garageUI");
  };
}

struct Row {
  const char* button;  // path in the scene
  Where where;
  Check check;
  // Something to do on the screen first, so that the button shows (a step in the garage).
  std::function<void(Game&)> prepare = nullptr;
  // Where to tap when not at the centre: a blocker is tapped where the card does not lie.
  std::optional<engine::Vec2> at = std::nullopt;
};

std::vector<Row> Rows() {
  auto tap = [](const char* path) { return [path](Game& g) { g.TapButton(ButtonAt(g, path)); }; };
  return {
      // The title panel.
      {"UI/MainUI/LeftColumn/Garage", Where::Title, Panel("garageUI")},
      {"UI/MainUI/LeftColumn/Gift", Where::Title, Panel("winACarUI")},
      {"UI/MainUI/LeftColumn/Coins", Where::Title, Panel("coinUI")},
      {"UI/MainUI/RightColumn/Endless", Where::Title,
       [](Game& g, const Before& b) {
         Panel("inGameUI")(g, b);
         EXPECT_TRUE(g.Stage().isEndless);
         EXPECT_EQ(g.Car().currentState, State::Run);
       }},
      {"UI/MainUI/RightColumn/View", Where::Title, Stored("CameraView", 1, "mainUI")},
      {"UI/MainUI/RightColumn/Music", Where::Title,
       [](Game& g, const Before&) {
         EXPECT_EQ(g.Stored("Music"), 0);  // on by default: the tap switches it off
         EXPECT_EQ(g.Panel(), "mainUI");
       }},
      {"UI/MainUI/Upgrades/Up0", Where::Title, Upgrade(0)},
      {"UI/MainUI/Upgrades/Up1", Where::Title, Upgrade(1)},
      {"UI/MainUI/Upgrades/Up2", Where::Title, Upgrade(2)},
      // In the run.
      {"UI/InGameUI/Pause", Where::Run,
       [](Game& g, const Before& b) {
         Panel("pauseUI")(g, b);
         EXPECT_EQ(g.World().GetTime().timeScale, 0);
       }},
      {"UI/PauseUI/Blocker", Where::Pause, Panel("pauseUI"), nullptr, kBesideTheCard},
      {"UI/PauseUI/Card/Resume", Where::Pause,
       [](Game& g, const Before& b) {
         g.Frames(90);
         Panel("inGameUI")(g, b);
         EXPECT_EQ(g.World().GetTime().timeScale, 1);
       }},
      {"UI/PauseUI/Card/Restart", Where::Pause, Reloaded(1)},
      // The continue offer.
      {"UI/SaveMeUI/CoinContinue", Where::Offer,
       [](Game& g, const Before& b) {
         Panel("inGameUI")(g, b);
         EXPECT_EQ(g.Stored("Gold"), b.store.at("Gold") - 200);
         EXPECT_EQ(g.Car().currentState, State::Run);
       }},
      {"UI/SaveMeUI/NoThanks", Where::Offer,
       [](Game& g, const Before& b) {
         EXPECT_TRUE(g.RunUntil([&] { return g.Panel() == "resultUI"; }, 30 * kSecond));
         EXPECT_EQ(b.stage.Get(), &g.Stage());
         EXPECT_EQ(g.Stage().saveMeCount, 0);
       }},
      // The result.
      {"UI/ResultUI/Casino/Stop", Where::CrashResult,
       [](Game& g, const Before& b) {
         EXPECT_TRUE(g.Ui().coinCasino->IsButtonPressed());
         Video()(g, b);
       }},
      {"UI/ResultUI/Buttons/Restart", Where::CrashResult, Reloaded(6)},
      {"UI/ResultUI/Buttons/Next", Where::ClearResult,
       [](Game& g, const Before& b) {
         Panel("prizeUI")(g, b);
         EXPECT_EQ(g.Stored("Level"), 2);
       }},
      {"UI/ResultUI/Buttons/Garage", Where::CrashResult, Panel("garageUI")},
      {"UI/ResultUI/Buttons/Gift", Where::CrashResult, Panel("winACarUI")},
      {"UI/ResultUI/Buttons/Coins", Where::CrashResult, Panel("coinUI")},
      // The prize panel.
      {"UI/PrizeUI/Next", Where::Prize, Reloaded(2)},
      {"UI/PrizeUI/Unlock", Where::PrizeDue, Video()},
      {"UI/PrizeUI/LoseIt", Where::PrizeDue,
       [](Game& g, const Before& b) {
         Reloaded(6)(g, b);
       }},
      // The coin panel.
      {"UI/CoinUI/Blocker", Where::Coins, Panel("coinUI"), nullptr, kBesideTheCard},
      {"UI/CoinUI/Card/Ok", Where::Coins, Panel("mainUI")},
      // The garage.
      {"UI/GarageUI/Back", Where::Garage, Reloaded(1)},
      {"UI/GarageUI/Car/Left", Where::Garage, GarageCar(1)},
      {"UI/GarageUI/Car/Right", Where::Garage, GarageCar(3)},
      {"UI/GarageUI/Car/Select", Where::Garage, Stored("selectedCar", -1, "garageUI"),
       tap("UI/GarageUI/Car/Left")},
      {"UI/GarageUI/Rider/Left", Where::Garage, GarageRider(0)},
      {"UI/GarageUI/Rider/Right", Where::Garage, GarageRider(2)},
      {"UI/GarageUI/Rider/Select", Where::Garage, Stored("selectedCharacter", -1, "garageUI"),
       tap("UI/GarageUI/Rider/Left")},
      // The gift screen.
      {"UI/WinACarUI/Back", Where::Gift, Reloaded(1)},
      {"UI/WinACarUI/Open/Buy", Where::GiftWon,
       [](Game& g, const Before& b) {
         EXPECT_EQ(g.Stored("Gold"), b.store.at("Gold") - 200);
         g.Frames(2 * kSecond);  // the box shakes and bursts before the offer comes
         EXPECT_TRUE(g.Object("UI/WinACarUI/Dialog").ActiveInHierarchy());
       },
       tap("UI/WinACarUI/Dialog/No")},
      {"UI/WinACarUI/Open/Video", Where::Gift, Video()},
      {"UI/WinACarUI/Dialog/Yes", Where::GiftWon,
       [](Game& g, const Before& b) {
         Panel("winACarUI")(g, b);
         EXPECT_FALSE(g.Object("UI/WinACarUI/Dialog").ActiveInHierarchy());
         EXPECT_TRUE(g.Stored("selectedCharacter") != b.store.at("selectedCharacter") ||
                     g.Stored("selectedCar") != b.store.at("selectedCar"))
             << "the prize was not taken into use";
       }},
      {"UI/WinACarUI/Dialog/No", Where::GiftWon,
       [](Game& g, const Before& b) {
         Panel("winACarUI")(g, b);
         EXPECT_FALSE(g.Object("UI/WinACarUI/Dialog").ActiveInHierarchy());
         EXPECT_EQ(g.Stored("selectedCharacter"), b.store.at("selectedCharacter"));
         EXPECT_EQ(g.Stored("selectedCar"), b.store.at("selectedCar"));
       }},
      // The offer of gold for time away.
      {"UI/OfflineUI/Blocker", Where::Offline,
       [](Game& g, const Before& b) {
         EXPECT_TRUE(g.Object("UI/OfflineUI").ActiveInHierarchy());
         EXPECT_EQ(g.Stored("Gold"), b.store.at("Gold"));
       },
       nullptr, kBesideTheCard},
      {"UI/OfflineUI/Card/Collect", Where::Offline,
       [](Game& g, const Before& b) {
         EXPECT_FALSE(g.Object("UI/OfflineUI").ActiveInHierarchy());
         EXPECT_EQ(g.Stored("Gold"), b.store.at("Gold") + 100);
       }},
      {"UI/OfflineUI/Card/Plain", Where::Offline,
       [](Game& g, const Before& b) {
         EXPECT_FALSE(g.Object("UI/OfflineUI").ActiveInHierarchy());
         EXPECT_EQ(g.Stored("Gold"), b.store.at("Gold") + 50);
       }},
  };
}

TEST(ShippedButtons, EveryButtonOfEveryPanelDoesWhatItMustWhenTapped) {
  const std::vector<Row> rows = Rows();
  std::set<std::string> listed;
  for (const Row& r : rows) listed.insert(r.button);
  {
    Game g(shipped::Start("buttons-list"));
    g.Frames(1);
    std::set<std::string> inScene;
    for (engine::Button* b : g.World().FindAll<engine::Button>(true))
      inScene.insert(PathOf(b->Owner()));
    for (const std::string& path : inScene)
      EXPECT_TRUE(listed.count(path)) << path << " has no row: say what a tap on it must do";
    for (const std::string& path : listed)
      EXPECT_TRUE(inScene.count(path)) << path << " is not in the scene any more";
  }
  for (const Row& r : rows) {
    SCOPED_TRACE(r.button);
    Game g(SettingFor(r.where));
    BringUp(g, r.where);
    if (HasFatalFailure()) return;
    if (r.prepare) r.prepare(g);
    engine::Button& button = ButtonAt(g, r.button);
    ASSERT_TRUE(button.Owner().ActiveInHierarchy() && button.IsInteractive())
        << "the button is not up to be tapped";
    ASSERT_EQ(engine::HitTestUi(g.World(), r.at.value_or(g.CentreOf(button.Owner()))), &button)
        << "something else lies over the spot tapped";
    const Before before = Snapshot(g);
    g.Tap(r.at.value_or(g.CentreOf(button.Owner())));
    g.Frames(2);
    r.check(g, before);
  }
}

}  // namespace
