// The shipped garage: a swipe across the car steps the row as the arrows do (a swipe to the
// left shows the next car, to the right the one before); a short or upright stroke is no swipe.
// The car's name follows, and a car not owned says how to get one.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/GarageScene.h"
#include "tests/support/ShippedGame.h"

namespace {

struct Stroke {
  const char* name;
  engine::Vec2 from, to;
  int step;         // the car number's change
  const char* shown;  // the name over the car after the stroke
};

class GarageSwipe : public testing::TestWithParam<Stroke> {};

TEST_P(GarageSwipe, StepsTheRowLikeTheArrows) {
  const Stroke& s = GetParam();
  shipped::Game g(shipped::Start(std::string("swipe-") + s.name).Store("selectedCar", 4));
  g.Frames(30);
  g.TapButton(*g.Object("UI/MainUI/LeftColumn/Garage").GetComponent<engine::Button>());
  g.Frames(5);
  auto* garage = g.World().FindFirst<game::GarageScene>(true);
  ASSERT_NE(garage, nullptr);
  const int before = garage->currentCarIndex;
  ASSERT_EQ(before, 4);
  g.Press(s.from);
  g.Frames(2);
  for (int i = 1; i <= 6; ++i) {
    g.Move(s.from + (s.to - s.from) * (float(i) / 6));
    g.Frames(1);
  }
  g.Release();
  g.Frames(3);
  EXPECT_EQ(garage->currentCarIndex, before + s.step);
  EXPECT_EQ(g.Panel(), "garageUI");
  EXPECT_EQ(g.Object("UI/GarageUI/CarName").GetComponent<engine::Text>()->text, s.shown);
  // The car chosen (4) is owned; its neighbours are not, and say how to get them.
  EXPECT_EQ(g.Object("UI/GarageUI/LockHint").ActiveInHierarchy(), s.step != 0);
}

// On the car, at 540x960: it stands between the stats and the car's picker.
INSTANTIATE_TEST_SUITE_P(
    Strokes, GarageSwipe,
    testing::Values(Stroke{"left", {400, 560}, {200, 560}, +1, "SEDAN  NIGHT"},
                    Stroke{"right", {150, 560}, {350, 540}, -1, "HATCHBACK  MINT"},
                    Stroke{"short", {270, 560}, {250, 560}, 0, "SEDAN  SILVER"},
                    Stroke{"upright", {270, 450}, {300, 680}, 0, "SEDAN  SILVER"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
