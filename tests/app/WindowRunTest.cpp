// The game in a real window on a private X server, played with real pointer events: the
// windowed run writes its trace as it plays, a held press drives the car, and the window's
// close button ends the game cleanly.
#include <gtest/gtest.h>

#include "tests/app/WindowGame.h"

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

TEST_F(WindowRun, TheTraceComesAsItPlaysAndAHeldPressDrivesTheCar) {
  std::string error;
  ASSERT_TRUE(game.Launch("held-press", {"--trace-every", "5"}, error)) << error;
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
  EXPECT_EQ(game.Close(), 0) << game.Output();
  // Every line reached the file whole, sampled every fifth frame.
  const auto& lines = game.Lines();
  ASSERT_GE(lines.size(), 3u);
  for (size_t i = 1; i < lines.size(); ++i)
    EXPECT_EQ(lines[i]["frame"].get<long>() - lines[i - 1]["frame"].get<long>(), 5);
}

}  // namespace
