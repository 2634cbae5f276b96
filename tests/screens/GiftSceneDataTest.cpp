// The game scene's gift stage and garage: the gift's rank lists hold every car model once, by
// the model's own stars; every model has a rank and a speed figure for the garage; both stages
// stand off the road and only show, with their cameras, on their screens.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "riders/RagdollPlayer.h"
#include "screens/GarageScene.h"
#include "screens/OtherScenes.h"
#include "screens/WinACarScene.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/vehicleController.h"

using engine::Object;

namespace {

// Works on the game's scene file instead of the built showroom. A failed ASSERT in SetUp keeps the
// test body from running, so the tests may use gift and garage unchecked.
struct GameSceneStages : ::testing::Test {
  void SetUp() override {
    world.LoadSceneFile(std::string(DASHPILE_ASSETS_DIR) + "/scenes/GameScene.json");
    vehiclescenario::RunFrames(world, 1);
    gift = world.FindFirst<game::WinACarScene>(true);
    garage = world.FindFirst<game::GarageScene>(true);
    ASSERT_NE(gift, nullptr);
    ASSERT_NE(garage, nullptr);
  }
  engine::World world;
  game::WinACarScene* gift = nullptr;
  game::GarageScene* garage = nullptr;
};

TEST_F(GameSceneStages, TheGiftsRankListsHoldEveryCarModelByItsStars) {
  Object* cars = gift->carsRoot.Get();
  ASSERT_NE(cars, nullptr);
  EXPECT_EQ(cars, garage->carsRoot.Get());
  std::set<const Object*> listed;
  const std::vector<engine::Ref<Object>>* lists[] = {&gift->star1Cars, &gift->star2Cars,
                                                     &gift->star3Cars};
  // lists[stars - 1] pairs a list with the rank its models must carry, so a model filed under the
  // wrong rank fails on rankStar.
  for (int stars = 1; stars <= 3; ++stars) {
    EXPECT_FALSE(lists[stars - 1]->empty()) << stars << " stars";
    for (const auto& model : *lists[stars - 1]) {
      ASSERT_TRUE(model);
      EXPECT_EQ(model->Parent(), cars) << model->Path();
      // insert returns false in second when the model is already in the set, which catches a
      // repeat within a list or across lists.
      EXPECT_TRUE(listed.insert(model.Get()).second) << model->Path() << " listed twice";
      EXPECT_EQ(model->GetComponent<game::vehicleController>()->rankStar, stars) << model->Path();
    }
  }
  // Once the checks above hold, the entries are distinct children of cars, so equal counts mean
  // that no model was left out.
  EXPECT_EQ(listed.size(), cars->ChildCount()) << "every model can be won";
  for (auto& model : cars->Children()) {
    auto* car = model->GetComponent<game::vehicleController>();
    EXPECT_GT(car->level, 0) << model->Name() << " shows a speed";
    EXPECT_LE(car->level, 0.25f) << model->Name() << " fits the speed bar";
  }
  ASSERT_EQ(gift->star1Characters.size(), 1u);
  auto* rider = gift->star1Characters[0]->GetComponent<game::RagdollPlayer>();
  ASSERT_NE(rider, nullptr);
  EXPECT_EQ(rider->GetCharacterCount(), 20);
  EXPECT_GE(rider->characterLists.size(), 2u);
}

TEST_F(GameSceneStages, TheStagesStandOffTheRoadAndShowOnlyOnTheirScreens) {
  for (Object* stage : {&gift->Owner(), &garage->Owner()}) {
    EXPECT_FALSE(stage->ActiveSelf()) << stage->Name() << " hidden in a run";
    EXPECT_GT(std::abs(stage->Position().x), 1000) << stage->Name();
    // true includes hidden objects. The stage is off at this point, so its camera would be missed
    // otherwise.
    EXPECT_NE(stage->GetComponentInChildren<engine::Camera>(true), nullptr) << stage->Name();
  }
  auto* switcher = world.FindFirst<game::OtherScenes>();
  ASSERT_NE(switcher, nullptr);
  switcher->ChangeToGarageScene();
  vehiclescenario::RunFrames(world, 1);
  // This search leaves out true, so it needs the garage to be switched on.
  EXPECT_TRUE(garage->Owner().GetComponentInChildren<engine::Camera>()->IsActiveAndEnabled());
  // Read after the switch, because the garage builds its cars when it is opened. The figure counts
  // car numbers, one per colour, and not models.
  EXPECT_EQ(garage->carCount, 23);
  EXPECT_FALSE(gift->Owner().ActiveInHierarchy());
}

}  // namespace
