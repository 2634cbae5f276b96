// The car's sounds on the test road: the engine's pitch follows the speed all the way up, and
// a wall thuds when the car is swung into it.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ImpactSound.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/vehicleController.h"

using engine::Vec2;
using game::vehicleController;
namespace vs = vehiclescenario;

namespace {

struct Sample {
  float speed, pitch;
};

// A straight drive with the finger held, one sample a second.
std::vector<Sample> HeldDrive(float level, int seconds) {
  engine::World world;
  vs::Finger finger(world);
  world.LoadSceneFile(vs::TestRoadPath());
  auto* car = world.FindFirst<vehicleController>();
  EXPECT_NE(car, nullptr);
  if (!car) return {};
  car->level = level;
  vs::RunFrames(world, 10);
  finger.Down(Vec2(270, 300));
  std::vector<Sample> out;
  for (int s = 0; s < seconds; ++s) {
    vs::RunSeconds(world, 1);
    out.push_back({car->rbody->Speed(), car->accelSound->pitch});
  }
  return out;
}

class EnginePitch : public ::testing::TestWithParam<float> {};

TEST_P(EnginePitch, KeepsRisingWithTheSpeedUpToTopSpeed) {
  const auto drive = HeldDrive(GetParam(), 16);
  ASSERT_EQ(drive.size(), 16u);
  // Top speed is reached: the last seconds gain almost nothing.
  EXPECT_LT(drive[15].speed - drive[12].speed, 0.05f);
  for (size_t i = 1; i < drive.size(); ++i) {
    if (drive[i].speed > drive[i - 1].speed + 0.01f) {
      EXPECT_GT(drive[i].pitch, drive[i - 1].pitch) << "second " << i + 1;
    }
  }
  // The whole octave is used without being cut short before top speed.
  EXPECT_GT(drive[15].pitch, 1.9f);
  EXPECT_LT(drive[15].pitch, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Tuning, EnginePitch, ::testing::Values(0.0f, 1.0f),
                         [](const auto& info) { return info.param == 0 ? "Base" : "Max"; });

TEST(WallSound, TheRightWallThudsWhenTheCarIsSwungIntoItAndTheLeftStaysQuiet) {
  engine::World world;
  vs::Finger finger(world);
  world.LoadSceneFile(vs::TestRoadPath());
  auto sound = [&](const char* wall) {
    return world.Find(std::string("Walls/") + wall)->GetComponent<engine::ImpactSound>();
  };
  ASSERT_NE(sound("WallLeft"), nullptr);
  ASSERT_NE(sound("WallRight"), nullptr);
  vs::RunFrames(world, 10);
  finger.Down(Vec2(270, 300));
  vs::RunSeconds(world, 1);
  for (int i = 1; i <= 30; ++i) {  // a long drag to the right
    finger.MoveTo(Vec2(270 + 8.0f * i, 300));
    vs::RunFrames(world, 1);
  }
  vs::RunSeconds(world, 3);
  EXPECT_GT(sound("WallRight")->LastVolume(), 0);
  EXPECT_EQ(sound("WallLeft")->LastVolume(), 0);
}

}  // namespace
