// The autopilot on a walled straight road with the game's own car: it keeps clear of what
// stands in its lane without turning into what drives beside it, goes for a pickup when the
// road is free, and lifts the finger to slow down when every lane is blocked.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Autopilot.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/vehicleController.h"

namespace {

namespace vs = vehiclescenario;
using engine::Vec3;
using Json = nlohmann::json;

Json Block(const std::string& name, float x, float z, const char* layer, bool trigger = false) {
  return {{"name", name},
          {"layer", layer},
          {"position", {x, 1, z}},
          {"components", Json::array({{{"type", "BoxCollider"}, {"size", {2, 2, 2}},
                                       {"isTrigger", trigger}}})}};
}

struct Drive {
  engine::World world;
  game::vehicleController* car = nullptr;
  std::unique_ptr<app::Autopilot> pilot;
  float closest = 1e9f;  // nearest the car's middle came to the watched point in x
  float speedBefore = 0;  // forward speed when 15 units short of the watched z

  void Load(const Json& extra) {
    vs::RoadSpec road;
    road.length = 1200;
    road.centerZ = 400;
    road.walls = true;
    Json objects = vs::RoadObjects(road);
    objects.push_back({{"include", vs::CarTemplatePath()}, {"position", {-2, 0, 0}}});
    objects.push_back({{"name", "Start"}, {"components", Json::array({{{"type", "FirstTouchStart"}}})}});
    for (auto& o : extra) objects.push_back(o);
    vs::LoadScene(world, vs::Scene(objects), "autopilot.json");
    car = world.FindFirst<game::vehicleController>();
    pilot = std::make_unique<app::Autopilot>(world, nullptr);
    world.SetInputSource(pilot.get());
  }
  // Runs until the car passes z (or time runs out), watching how close it comes to x.
  void Until(float z, float x, float seconds = 20) {
    for (int f = 0; f < int(seconds * 60) && car->Owner().Position().z < z + 3; ++f) {
      world.Frame(vs::kFrame);
      const Vec3 p = car->Owner().Position();
      if (p.z > z - 3 && p.z < z + 3) closest = std::min(closest, std::fabs(p.x - x));
      if (p.z < z - 15) speedBefore = car->zVel;
    }
  }
  ~Drive() { world.SetInputSource(nullptr); }
};

TEST(Autopilot, LeavesALaneWithSomethingInItAndPassesClear) {
  Drive d;
  d.Load(Json::array({Block("Wreck", -2, 150, "Obstacle")}));
  d.Until(150, -2);
  EXPECT_EQ(d.car->currentState, game::vehicleController::State::Run);
  EXPECT_GT(d.car->Owner().Position().z, 150) << "it got past";
  EXPECT_GT(d.closest, 2.0f) << "it touched the wreck";
  EXPECT_FLOAT_EQ(d.car->life, 3);
}

TEST(Autopilot, DoesNotTurnIntoALaneWithSomethingAlongside) {
  // A coin ahead in the left lane, but a car stands in that lane right beside it, where a ray
  // along the lane starts past the car and sees nothing.
  Drive d;
  d.Load(
      Json::array({Block("Coin", -6, 30, "Default", true), Block("Alongside", -6, -3, "NPCCar")}));
  for (int f = 0; f <= app::Autopilot::kFirstTouchFrame + 6; ++f) d.world.Frame(vs::kFrame);
  EXPECT_EQ(d.pilot->TargetLane(), 1) << "it turned into the car beside it";
}

TEST(Autopilot, GoesForAPickupOnAFreeRoad) {
  Drive d;
  d.Load(Json::array({Block("Coin", 2, 140, "Default", true)}));
  d.Until(140, 2);
  EXPECT_LT(d.closest, 1.5f) << "it left the coin aside";
}

TEST(Autopilot, LiftsTheFingerWhenEveryLaneIsBlocked) {
  Json wall = Json::array();
  for (int lane = 0; lane < 4; ++lane)
    wall.push_back(Block("Block" + std::to_string(lane), -6.0f + 4.0f * float(lane), 160, "NPCCar"));
  Drive d;
  d.Load(wall);
  float top = 0;
  for (int f = 0; f < 12 * 60; ++f) {
    d.world.Frame(vs::kFrame);
    top = std::max(top, d.car->zVel);
    if (top > 20 && std::fabs(d.car->zVel) < 2) break;
  }
  EXPECT_GT(top, 20) << "it had been driving at speed";
  // Boxed in, it lets the car roll and it comes to a stop short of the wall.
  EXPECT_LT(std::fabs(d.car->zVel), 2);
  EXPECT_LT(d.car->Owner().Position().z, 160 - 2);
  EXPECT_FALSE(d.world.GetInput().RawPointerHeld());
  EXPECT_FLOAT_EQ(d.car->life, 3);
}

}  // namespace
