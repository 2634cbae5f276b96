// The shipped car keeps to the road's direction while the finger is held: a knock swings it
// back within a fraction of a second instead of leaving it crabbing or standing against a wall,
// and a drag made in one pointer move changes one lane as the same drag made smoothly does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "tests/support/ShippedGame.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/DrivingMath.h"
#include "vehicle/vehicleController.h"

namespace {

constexpr engine::Vec2 kFinger{270, 300};
constexpr int kRunUpFrames = 150;  // 2.5 s from the press: the car is at speed in its lane
constexpr float kLane = 4;

float Heading(const game::vehicleController& car) {
  return game::HeadingAngle(car.physicsBody->Forward());
}

// A level 1 game with the finger pressed on the road and held while the car gathers speed.
void StartHolding(shipped::Game& game) {
  game.Frames(10);
  game.Press(kFinger);
  game.Frames(kRunUpFrames);
  ASSERT_EQ(game.Car().currentState, game::vehicleController::State::Run);
}

struct KnockCase {
  const char* what;
  float degrees, spin;
};

TEST(ShippedHeading, AKnockedCarTurnsBackToTheRoadWhileTheFingerStaysDown) {
  const KnockCase cases[] = {{"a glancing knock", 8, 0},
                             {"swung left", -40, 0},
                             {"across the road, still spinning away", 90, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    shipped::Game game(shipped::Start(std::string("heading-knock-") + c.what));
    StartHolding(game);
    game::vehicleController& car = game.Car();
    vehiclescenario::SwingRound(car, c.degrees, c.spin);
    game.Frames(30);
    EXPECT_LT(std::fabs(Heading(car)), std::fabs(c.degrees) * 0.1f) << "half a second on";
    game.Frames(30);
    EXPECT_LT(std::fabs(Heading(car)), 0.3f) << "a second on";
    EXPECT_GT(car.rbody->Velocity().z, 10) << "drives on down the road";
    EXPECT_EQ(car.life, 3) << "the swing threw it into nothing";
  }
}

struct JumpCase {
  const char* what;
  float pixels;
  bool oneMove;
};

TEST(ShippedHeading, ADragInOnePointerMoveChangesOneLaneAsASmoothDragDoes) {
  const JumpCase cases[] = {{"smooth, right", 60, false},
                            {"one move, right", 60, true},
                            {"smooth, left", -60, false},
                            {"one move, left", -60, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    shipped::Game game(shipped::Start(std::string("heading-jump-") + c.what));
    StartHolding(game);
    game::vehicleController& car = game.Car();
    const float startX = car.physicsBody->Position().x;
    const int moves = c.oneMove ? 1 : 6;  // one frame, or over a tenth of a second
    for (int i = 1; i <= moves; ++i) {
      game.Move({kFinger.x + c.pixels * float(i) / float(moves), kFinger.y});
      game.Frames(1);
    }
    const float target = startX + (c.pixels > 0 ? kLane : -kLane);
    for (int second = 1; second <= 4; ++second) {
      game.Frames(second == 1 ? 30 : 60);
      const float x = car.physicsBody->Position().x;
      EXPECT_NEAR(x, target, 0.3f) << (second == 1 ? 0.5f : float(second - 1)) << " s on";
      EXPECT_LT(std::fabs(Heading(car)), 0.3f) << "x " << x;
    }
    EXPECT_EQ(car.life, 3);
  }
}

}  // namespace
