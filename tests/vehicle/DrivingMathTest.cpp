// The handling formulas on their own: tuning blend, heading, drag sample, turn amount and the
// turn limit, and the camera's short-way turn.
#include <gtest/gtest.h>

#include "vehicle/DrivingMath.h"
#include "vehicle/SmoothFollow.h"

using engine::Vec3;

namespace {

struct BlendCase {
  float level, expected;
};

TEST(TuningBlend, ClampsTheLevelToTheBaseAndMaxValues) {
  // base 10, max 30
  const BlendCase cases[] = {{-0.5f, 10}, {0, 10}, {0.25f, 15}, {0.5f, 20}, {1, 30}, {1.2f, 30}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(game::BlendTuning(10, 30, c.level), c.expected) << "level " << c.level;
  // A max below the base weakens the value as the level grows.
  EXPECT_FLOAT_EQ(game::BlendTuning(30, 10, 0.75f), 15);
}

TEST(HeadingAngle, IsSignedTowardsMinusXAndZeroForNoDirection) {
  EXPECT_NEAR(game::HeadingAngle({0, 0, 1}), 0, 1e-4);
  EXPECT_NEAR(game::HeadingAngle({1, 0, 1}), 45, 1e-4);
  EXPECT_NEAR(game::HeadingAngle({-1, 0, 1}), -45, 1e-4);
  EXPECT_NEAR(game::HeadingAngle({0, 0, -2}), 180, 1e-4);
  EXPECT_NEAR(game::HeadingAngle({-3, 0, 0}), -90, 1e-4);
  EXPECT_EQ(game::HeadingAngle({0, 0, 0}), 0);
}

TEST(DragSample, IsThousandthsOfTheScreenWidthBounded) {
  EXPECT_FLOAT_EQ(game::DragSample(327, 300, 540, 5), 50);
  EXPECT_FLOAT_EQ(game::DragSample(300, 327, 540, 5), -50);
  // A move of 2 screen widths in one step is cut to the bound of 0.1 screen widths.
  EXPECT_FLOAT_EQ(game::DragSample(1380, 300, 540, 0.1f), 100);
  EXPECT_FLOAT_EQ(game::DragSample(-780, 300, 540, 0.1f), -100);
  EXPECT_EQ(game::DragSample(300, 300, 540, 5), 0);
  EXPECT_EQ(game::DragSample(300, 0, 0, 5), 0);  // no screen yet: no drag
}

TEST(DragOrigin, KeepsTheMoveBeyondTheStepsBoundForTheNextSteps) {
  struct Case {
    float pointer, last, maxDragDist, origin;
  };
  const Case cases[] = {
      {327, 300, 5, 327},       // within the bound: the next step measures from the pointer
      {360, 300, 0.05f, 327},   // 60 px with a bound of 27 px: 33 px are left for later
      {240, 300, 0.05f, 273},   // the same to the left
      {327, 300, 0.05f, 327},   // exactly the bound
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(game::DragOrigin(c.pointer, c.last, 540, c.maxDragDist), c.origin)
        << c.pointer << " from " << c.last;
  }
  EXPECT_EQ(game::DragOrigin(360, 300, 0, 0.05f), 360);  // no screen yet: nothing kept
}

TEST(TurnAmount, IsBoundedByTheForwardSpeed) {
  EXPECT_FLOAT_EQ(game::TurnAmount(10, 0.02f, 10, 30), 2);   // 10 x 0.02 x 10, below 6
  EXPECT_FLOAT_EQ(game::TurnAmount(100, 0.02f, 10, 30), 6);  // bound 0.2 x 30
  EXPECT_FLOAT_EQ(game::TurnAmount(-100, 0.02f, 10, 30), -6);
  EXPECT_FLOAT_EQ(game::TurnAmount(100, 0.02f, 10, -30), -6);  // reversing turns the other way
  EXPECT_EQ(game::TurnAmount(1000, 0.02f, 1000, 0), 0);        // a standing car cannot turn
}

TEST(MayTurn, StopsPastTheLimitOnTheSideOfTheDrag) {
  EXPECT_TRUE(game::MayTurn(5, 10, 30));
  EXPECT_FALSE(game::MayTurn(5, 31, 30));  // already past the right limit, dragging right
  EXPECT_TRUE(game::MayTurn(-5, 31, 30));  // dragging back
  EXPECT_FALSE(game::MayTurn(-5, -31, 30));
  EXPECT_TRUE(game::MayTurn(5, -31, 30));
  EXPECT_FALSE(game::MayTurn(5e-8f, 0, 30));  // no drag
}

TEST(ShortestTurn, TakesTheShortWayRound) {
  EXPECT_FLOAT_EQ(game::ShortestTurn(0, 350), -10);
  EXPECT_FLOAT_EQ(game::ShortestTurn(350, 0), 10);
  EXPECT_FLOAT_EQ(game::ShortestTurn(10, 100), 90);
  EXPECT_FLOAT_EQ(game::ShortestTurn(0, 180), 180);
  EXPECT_FLOAT_EQ(game::ShortestTurn(0, 190), -170);
  EXPECT_FLOAT_EQ(game::ShortestTurn(45, 45), 0);
}

}  // namespace
