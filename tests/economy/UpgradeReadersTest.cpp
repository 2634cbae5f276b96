// What the upgrades change in a run: upgrade 0 the stage's difficulty (and with it the level's
// length), upgrade 1 the car's tuning blend, upgrade 2 the riders' fling on a crash.
#include <gtest/gtest.h>

#include "economy/LevelUpManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/StoreSystem.h"
#include "stage/StageManager.h"
#include "tests/support/CourseScenario.h"
#include "tests/support/ExpectVec.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/vehicleController.h"

using engine::Vec3;
using game::StageManager;
using game::vehicleController;
namespace cs = coursescenario;
namespace vs = vehiclescenario;

namespace {

vs::Json UpgradesObject() {
  return {{"name", "Upgrades"},
          {"components",
           vs::Json::array({{{"type", "LevelUpManager"}, {"levelUpMax", {10, 10, 10}}}})}};
}

void StoreLevels(engine::World& world, int l0, int l1, int l2) {
  auto& store = engine::StoreOf(world);
  store.SetInt("LevelUp0", l0);
  store.SetInt("LevelUp1", l1);
  store.SetInt("LevelUp2", l2);
}

TEST(UpgradeReaders, UpgradeZeroRaisesTheDifficultyAndUpgradeOneTheCarsTuning) {
  struct Case {
    int level, up0, up1;
    float ratio, carLevel, levelEnd;
  };
  // maxLevel 20, levelLength (600, 1400), every upgrade's maximum 10: half of each value comes
  // from the level, half from the upgrade.
  const Case cases[] = {{10, 1, 1, 0.3f, 0.3f, 840 - 5000.0f},
                        {10, 10, 5, 0.75f, 0.5f, 1200 - 5000.0f},
                        {10, 11, 20, 0.75f, 0.75f, 1200 - 5000.0f},
                        {20, 10, 1, 1, 0.55f, 1400 - 5000.0f},
                        {4, 5, 10, 0.35f, 0.6f, 880 - 5000.0f}};
  for (const Case& c : cases) {
    engine::World world;
    StoreLevels(world, c.up0, c.up1, 1);
    cs::StageSpec spec;
    spec.level = c.level;
    spec.stage = {{"maxLevel", 20}};
    vs::Json scene = cs::StageScene(spec);
    scene["objects"].push_back(UpgradesObject());
    vs::LoadScene(world, scene, "stage.json");
    auto* stage = world.FindFirst<StageManager>();
    world.Frame(vs::kFrame);
    const std::string where = "level " + std::to_string(c.level) + ", upgrades " +
                              std::to_string(c.up0) + "/" + std::to_string(c.up1);
    EXPECT_NEAR(StageManager::LevelRatio, c.ratio, 1e-6) << where;
    EXPECT_NEAR(world.FindFirst<vehicleController>()->level, c.carLevel, 1e-6) << where;
    EXPECT_NEAR(stage->levelEnd, c.levelEnd, 1e-2) << where;
  }
}

// The car with the game's rider on the roof and, unless `withUpgrades` is off, the upgrade
// manager; the hip's fling read straight after the crash.
Vec3 HipAfterCrash(int fishes, bool withUpgrades = true) {
  engine::World world;
  StoreLevels(world, 1, 1, fishes);
  vs::Json objects = vs::RoadObjects({});
  vs::CarSpec setup;
  setup.rider = true;
  setup.controller = {{"ragdollVelocityY", 8},
                      {"ragdollVelocityYLevelUp", 4},
                      {"ragdollPow", 2},
                      {"ragdollPowLevelUp", 3},
                      {"ragdollMaxVelocityY", 20}};
  objects.push_back(vs::CarObject(setup));
  if (withUpgrades) objects.push_back(UpgradesObject());
  vs::LoadScene(world, vs::Scene(objects), "fling.json");
  auto* car = world.FindFirst<vehicleController>();
  world.Frame(vs::kFrame);
  world.GetTime().timeScale = 0;  // no physics step between the fling and the reading
  for (auto* body : car->suspensionBody->GetComponentsInChildren<engine::Rigidbody>())
    if (!body->isKinematic) body->SetVelocity(Vec3(30, 0, 20));
  car->SetState(vehicleController::State::Crash);
  world.Frame(vs::kFrame);
  return car->ragdoll->GetComponent<engine::Rigidbody>()->Velocity();
}

TEST(UpgradeReaders, UpgradeTwoThrowsTheRiderFurtherAndHigher) {
  // Sideways and forward times ragdollPow + ragdollPowLevelUp x ratio; upward
  // ragdollVelocityY + ragdollVelocityYLevelUp x ratio.
  testsupport::ExpectVecNear(HipAfterCrash(1), Vec3(30 * 2.3f, 8.4f, 20 * 2.3f), 1e-3f);
  testsupport::ExpectVecNear(HipAfterCrash(5), Vec3(30 * 3.5f, 10, 20 * 3.5f), 1e-3f);
  testsupport::ExpectVecNear(HipAfterCrash(10), Vec3(30 * 5.0f, 12, 20 * 5.0f), 1e-3f);
  testsupport::ExpectVecNear(HipAfterCrash(11), Vec3(30 * 5.0f, 12, 20 * 5.0f), 1e-3f);
  // A scene without upgrades counts none bought.
  testsupport::ExpectVecNear(HipAfterCrash(10, false), Vec3(30 * 2.0f, 8, 20 * 2.0f), 1e-3f);
}

}  // namespace
