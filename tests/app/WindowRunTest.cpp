// The game in a real window on a private X server, played with real pointer events at the
// pixels the trace gives: the windowed run writes its trace as it plays, a held press drives
// the car, the screens are clicked through from the title to a restart, and the window's close
// button ends the game cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tests/app/WindowGame.h"
#include "tests/support/TempDir.h"

namespace {

using apptest::WindowGame;
using Json = nlohmann::json;

class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!WindowGame::Server(error)) GTEST_SKIP() << "no X server can be started: " << error;
  }
  WindowGame game;
};

int CarState(const Json& line) {
  return line.contains("car") ? line["car"].value("state", -1) : -1;
}

auto OnPanel(const std::string& panel) {
  return [panel](const Json& l) { return apptest::PanelOf(l) == panel; };
}

// A spot of the screen well away from every visible button's centre: where a tap meets no
// control.
engine::Vec2 EmptySpot(const Json& line) {
  for (engine::Vec2 spot :
       {engine::Vec2{270, 300}, {270, 450}, {270, 150}, {100, 500}, {440, 500}}) {
    bool clear = true;
    for (const auto& b : line["ui"]["buttons"])
      clear = clear && std::hypot(b["x"].get<float>() - spot.x, b["y"].get<float>() - spot.y) > 150;
    if (clear) return spot;
  }
  return {270, 40};
}

TEST_F(WindowRun, TheTraceComesAsItPlaysAndAHeldPressDrivesTheCar) {
  std::string error;
  const auto shot = testsupport::TempDir() / "held-press-frame-30.png";
  std::filesystem::remove(shot);
  ASSERT_TRUE(game.Launch("held-press", {"--trace-every", "5", "--screenshot-at", "30:" + shot.string()},
                          error))
      << error;
  const Json ready = game.WaitFor([](const Json& l) { return CarState(l) == 0; }, 20);
  ASSERT_FALSE(ready.is_null()) << game.Output();
  ASSERT_TRUE(game.PressAndHold({270, 300}));
  const Json running = game.WaitFor([](const Json& l) { return CarState(l) == 1; }, 20);
  ASSERT_FALSE(running.is_null()) << "the press did not start the run\n" << game.Output();
  const double startZ = running["car"]["z"].get<double>();
  const Json moved = game.WaitFor(
      [&](const Json& l) { return l.contains("car") && l["car"]["z"].get<double>() > startZ + 20; },
      20);
  EXPECT_FALSE(moved.is_null()) << "the car did not drive while the press was held";
  ASSERT_TRUE(game.Release());
  // On a busy machine the frames come slowly and each one drives further, so the car can be
  // on its way before frame 30 is drawn: the game runs on until it is.
  const auto pastShot = [](const Json& l) { return l["frame"].get<long>() >= 30; };
  if (!pastShot(game.Lines().back())) {
    ASSERT_FALSE(game.WaitFor(pastShot, 60).is_null()) << "frame 30 never came\n" << game.Output();
  }
  EXPECT_EQ(game.Close(), 0) << game.Output();
  ASSERT_TRUE(std::filesystem::exists(shot)) << "no picture of frame 30; the game printed:\n"
                                             << game.Output();
  EXPECT_GT(std::filesystem::file_size(shot), 1000u) << "the picture of frame 30 is empty";
  // Every line reached the file whole, sampled every fifth frame.
  const auto& lines = game.Lines();
  ASSERT_GE(lines.size(), 3u);
  for (size_t i = 1; i < lines.size(); ++i)
    EXPECT_EQ(lines[i]["frame"].get<long>() - lines[i - 1]["frame"].get<long>(), 5);
}

TEST_F(WindowRun, TitleRunContinueResultAndRestartWithRealClicks) {
  std::string error;
  // One heart, so that driving straight on ends in a crash however gentle the level.
  ASSERT_TRUE(game.Launch("screens", {"--trace-every", "1", "--set", "vehicleController.life=1"},
                          error))
      << error;
  const Json title = game.WaitFor(OnPanel("mainUI"), 20);
  ASSERT_FALSE(title.is_null()) << game.Output();
  const int gold = title["shop"]["gold"];
  ASSERT_GE(gold, 200) << "a fresh save pays for one continue";

  // Every frame is traced: the continue offer can be gone within a second.
  // A tap off the title's buttons starts the run; then the finger stays down and drives
  // straight on until the car crashes.
  const engine::Vec2 spot = EmptySpot(title);
  ASSERT_TRUE(game.Click(spot));
  ASSERT_FALSE(game.WaitFor(OnPanel("inGameUI"), 10).is_null()) << "the tap did not start the run";
  ASSERT_TRUE(game.PressAndHold(spot));
  Json offer = game.WaitFor(OnPanel("saveMeUI"), 120);
  ASSERT_FALSE(offer.is_null()) << "no continue was offered\n" << game.Output();
  ASSERT_TRUE(game.Release());
  EXPECT_TRUE(offer["ui"].contains("countdown"));

  // The continue, paid from the banked gold: back in the run.
  engine::Vec2 at;
  ASSERT_TRUE(apptest::ButtonCentre(offer, "SaveMeCoin", at)) << offer["ui"].dump();
  ASSERT_TRUE(game.Click(at));
  const Json revived = game.WaitFor(OnPanel("inGameUI"), 10);
  ASSERT_FALSE(revived.is_null()) << "the continue did not bring the run back";
  // Paid from the bank in the frame it was taken: 200 less than the frame before.
  const auto& lines = game.Lines();
  bool taken = false;
  for (size_t i = 1; i < lines.size(); ++i)
    if (lines[i]["stage"]["saveMeCount"] == 1 && lines[i - 1]["stage"]["saveMeCount"] == 0) {
      taken = true;
      EXPECT_EQ(lines[i]["shop"]["gold"].get<int>(), lines[i - 1]["shop"]["gold"].get<int>() - 200);
      EXPECT_EQ(lines[i]["stage"]["saveMeNeedCoin"], -1);
    }
  EXPECT_TRUE(taken) << "the continue was not taken";

  // The next crash ends the run: no second offer, the result and, a second later, its buttons.
  ASSERT_TRUE(game.PressAndHold(spot));
  const Json result =
      game.WaitFor([](const Json& l) { return l["ui"]["resultButtons"] == true; }, 120);
  ASSERT_TRUE(game.Release());
  ASSERT_FALSE(result.is_null()) << "no result with its buttons\n" << game.Output();
  for (const Json& l : game.Lines())
    EXPECT_FALSE(l["frame"] > revived["frame"] && apptest::PanelOf(l) == "saveMeUI")
        << "a second continue was offered at frame " << l["frame"];

  // Restart: the run's gold is banked and the title comes back for a new run.
  ASSERT_TRUE(apptest::ButtonCentre(result, "Restart", at)) << result["ui"].dump();
  ASSERT_TRUE(game.Click(at));
  const Json again = game.WaitFor(
      [&](const Json& l) {
        return l["frame"] > result["frame"] && apptest::PanelOf(l) == "mainUI";
      },
      10);
  ASSERT_FALSE(again.is_null()) << "the restart did not bring the title back";
  EXPECT_EQ(again["shop"]["currentGold"], 0);
  EXPECT_EQ(again["shop"]["gold"],
            result["shop"]["gold"].get<int>() + result["shop"]["currentGold"].get<int>());
  EXPECT_EQ(game.Close(), 0) << game.Output();
}

}  // namespace
