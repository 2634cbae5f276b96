// The autopilot on the shipped game scene from a fresh save: it clears level 1 at the level's
// own length and plays on through the result and the prize panel to the next level's title.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Autopilot.h"
#include "app/AutopilotScreens.h"
#include "stage/StageManager.h"
#include "tests/support/ShippedGame.h"

namespace {

using shipped::Game;

constexpr int kSecond = 60;

TEST(ShippedAutopilot, FromAFreshSaveItClearsLevelOneAndPlaysOnThroughThePrizePanel) {
  Game g(shipped::Start("autopilot").Seed(1).Autopilot());
  g.Frames(2);
  const game::StageManager& stage = g.Stage();
  EXPECT_EQ(stage.level, 1);
  // The level as it ships: no shortened road.
  const float length = stage.levelEnd + 5000;
  EXPECT_NEAR(length, stage.levelLength.x + (stage.levelLength.y - stage.levelLength.x) *
                                                game::StageManager::LevelRatio,
              1);
  const app::AutopilotScreens& screens = g.Pilot()->Screens();
  auto prizeTapped = [&] {
    return std::any_of(screens.Taps().begin(), screens.Taps().end(),
                       [](const auto& t) { return t.panel == "prizeUI"; });
  };
  ASSERT_TRUE(g.RunUntil(
      [&] { return prizeTapped() && g.Panel() == "mainUI" && g.Stage().level == 2; },
      20 * 60 * kSecond))
      << "runs " << screens.RunsStarted() << ", on " << g.Panel();
  EXPECT_TRUE(std::any_of(screens.Results().begin(), screens.Results().end(),
                          [](const auto& r) { return r.cleared; }));
  for (const auto& d : screens.DeadEnds()) ADD_FAILURE() << d.panel << ": " << d.why;
}

}  // namespace
