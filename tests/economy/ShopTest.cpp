// The shop: gold, ownership, choice and prize in the save store, the car numbering over models
// and colours, and the car it builds from the stored choice.
#include <gtest/gtest.h>

#include <map>

#include "course/StreamingManager.h"
#include "economy/Shop.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/DeviceServices.h"
#include "engine/store/StoreSystem.h"
#include "riders/CharacterList.h"
#include "riders/RagdollPlayer.h"
#include "stage/StageManager.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/CarFollow.h"
#include "vehicle/vehicleController.h"

using engine::Object;
using game::Shop;
namespace vs = vehiclescenario;

namespace {

// Re-points the object paths of a car made by the scenario builder at its place under Cars.
void MoveUnder(vs::Json& j, const std::string& path) {
  // Walks the whole JSON tree and changes string values alone; object keys stay. A string must
  // begin with "Car/", so a plain "Car" or a path to another object passes through as it is.
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // Dropping three characters keeps the slash: with path "Cars/B", "Car/Body" becomes
    // "Cars/B/Body".
    if (s.rfind("Car/", 0) == 0) j = path + s.substr(3);
  } else if (j.is_structured()) {
    for (auto& item : j) MoveUnder(item, path);
  }
}

vs::Json Colour(float r, float g, float b) {
  return {{"color", {r, g, b}}};
}

// A car model under Cars: `colours` materials in a VehicleMaterial (none: -1), a painted part
// on the body, and the game's rider on the first model.
vs::Json Model(const std::string& name, int colours, bool rider) {
  // The scenario builder makes one car called "Car"; the steps below rename it, switch it off and
  // re-point its paths, so that several can stand side by side without their references meeting.
  vs::CarSpec setup;
  setup.rider = rider;
  vs::Json car = vs::CarObject(setup);
  car["name"] = name;
  car["active"] = false;
  MoveUnder(car, "Cars/" + name);
  // Zero is a case of its own: it adds a VehicleMaterial with an empty list, where -1 adds no
  // component at all.
  if (colours >= 0) {
    vs::Json materials = vs::Json::array();
    // Red rises by 0.1 per colour (0.1, 0.2, 0.3), so a test can tell from the red channel alone
    // which colour was applied.
    for (int c = 0; c < colours; ++c) materials.push_back(Colour(0.1f * float(c + 1), 0, 0));
    car["components"].push_back({{"type", "VehicleMaterial"}, {"materials", materials}});
  }
  for (auto& child : car["children"])
    if (child["name"] == "Body") {
      if (!child.contains("children")) child["children"] = vs::Json::array();
      const vs::Json painted = vs::Json::array(
          {{{"type", "MeshRenderer"}, {"mesh", {{"shape", "box"}}}}, {{"type", "PaintPart"}}});
      // A part switched off is painted too.
      child["children"].push_back({{"name", "Mirror"}, {"active", false}, {"components", painted}});
      // Door has to stay the last child of the body and Mirror the one before it: the tests find
      // them by position from the end, not by name.
      child["children"].push_back({{"name", "Door"}, {"components", painted}});
    }
  return car;
}

// Models A (no VehicleMaterial), B (3 colours), C (2 colours), and optionally an empty one.
void LoadShopScene(engine::World& world, bool emptyModel = false) {
  // With these models the numbers run A = 0, B = 1 to 3, C = 4 and 5, six in all. The expected
  // numbers throughout the fixture's tests rest on this order.
  vs::Json objects = vs::RoadObjects({});
  vs::Json models = vs::Json::array({Model("A", -1, true), Model("B", 3, false)});
  // The empty model goes between B and C, not at the end, so that C's numbers would shift if it
  // were counted.
  if (emptyModel) models.push_back(Model("E", 0, false));
  models.push_back(Model("C", 2, false));
  objects.push_back({{"name", "Cars"}, {"position", {0, 0, 20}}, {"children", models}});
  objects.push_back({{"name", "Rig"}, {"components", vs::Json::array({{{"type", "CarFollow"}}})}});
  objects.push_back(
      {{"name", "Shop"},
       {"components",
        vs::Json::array({{{"type", "Shop"}, {"carsRoot", "Cars"}, {"carFollow", "Rig"}}})}});
  vs::LoadScene(world, vs::Scene(objects), "shop.json");
}

// Loading is a call of its own instead of a SetUp, because the shop reads the store while the
// scene loads: a test that needs stored values must write them before it calls Load.
struct ShopFixture : ::testing::Test {
  void Load(bool emptyModel = false) {
    LoadShopScene(world, emptyModel);
    shop = world.FindFirst<Shop>();
    ASSERT_NE(shop, nullptr);
  }
  engine::Store& Store() { return engine::StoreOf(world); }
  // Which model and colour the car in play is: its name and its body's red channel.
  std::pair<std::string, float> CarInPlay() {
    Object* car = shop->CurrentCar();
    if (!car) return {"", 0};
    auto* body = car->GetComponent<game::vehicleController>()->vehicleBody.Get();
    // The pair is compared exactly in places. That holds for 0.2, since doubling 0.1f in Colour's
    // red is exact in binary floating point, and for the unchanged 0.9 of the body.
    return {car->Name(), body->GetComponent<engine::MeshRenderer>()->material->color.r};
  }
  float DoorRed() {
    // Needs a car in play: unlike CarInPlay, this does not check for null.
    auto* body = shop->CurrentCar()->GetComponent<game::vehicleController>()->vehicleBody.Get();
    return body->Children().back()->GetComponent<engine::MeshRenderer>()->material->color.r;
  }
  engine::World world;
  Shop* shop = nullptr;
};

TEST_F(ShopFixture, AFreshStoreStartsWithTheDefaults) {
  Load();
  EXPECT_EQ(Store().GetInt("Gold"), 200);
  EXPECT_EQ(Store().GetInt("selectedCar"), 0);
  EXPECT_EQ(Store().GetInt("selectedCharacter"), 17);
  // The default prize is stored without regard to the scene, which holds only cars 0 to 5.
  EXPECT_EQ(Store().GetInt("PrizeIndex"), 16);
  EXPECT_EQ(Store().GetInt("Car0"), 1);
  EXPECT_EQ(Store().GetInt("Character17"), 1);
  // HasKey is asked as well because GetInt also gives 0 for a key that was never written.
  for (const char* key : {"Car1", "Car2"}) {
    EXPECT_TRUE(Store().HasKey(key)) << key;
    EXPECT_EQ(Store().GetInt(key), 0) << key;
  }
  EXPECT_FALSE(Store().HasKey("Car3")) << "one key per model, not per colour";
  EXPECT_EQ(Shop::shopInstance.Get(), shop);
  EXPECT_EQ(shop->selectedCharacter, 17);
  EXPECT_EQ(shop->IsCarUnlocked(0), 1);
  EXPECT_EQ(shop->IsCarUnlocked(1), 0);
  EXPECT_EQ(shop->IsCharacterUnlocked(17), 1);
  EXPECT_EQ(shop->IsCharacterUnlocked(3), 0);
}

TEST_F(ShopFixture, StoredValuesAreKeptAndOwnershipOfCarZeroAndCharacterSeventeenRenewed) {
  // All of this is written before Load. Car0 is deliberately stored as not owned, to show that
  // loading sets it back to 1 while the other values survive.
  Store().SetInt("Gold", 5);
  Store().SetInt("PrizeIndex", 2);
  Store().SetInt("Car0", 0);
  Store().SetInt("Car1", 1);
  Store().SetInt("selectedCharacter", 4);
  Load();
  EXPECT_EQ(shop->GetGold(), 5);
  EXPECT_EQ(shop->GetPrizeIndex(), 2);
  EXPECT_EQ(shop->IsCarUnlocked(0), 1);
  EXPECT_EQ(shop->IsCarUnlocked(1), 1);
  EXPECT_EQ(shop->selectedCharacter, 4);
}

TEST_F(ShopFixture, CarsAreNumberedOverModelsAndTheirColours) {
  struct Case {
    int selected;
    std::string model;
    float red;  // 0: the model's own paint
    float door;
  };
  const float own = 0.9f;  // the scenario car's body colour
  const Case cases[] = {{0, "A", own, 0},     {1, "B", 0.1f, 0.1f}, {2, "B", 0.2f, 0.2f},
                        {3, "B", 0.3f, 0.3f}, {4, "C", 0.1f, 0.1f}, {5, "C", 0.2f, 0.2f}};
  // Each case gets a world of its own, since the choice is read at load; the fixture's world stays
  // unused here.
  for (const Case& c : cases) {
    engine::World w;
    engine::StoreOf(w).SetInt("selectedCar", c.selected);
    LoadShopScene(w, true);  // the empty model takes no number
    auto* s = w.FindFirst<Shop>();
    // 1 for A, 3 for B, 0 for the empty model and 2 for C.
    EXPECT_EQ(s->GetCarCount(), 6);
    Object* car = s->CurrentCar();
    ASSERT_NE(car, nullptr) << c.selected;
    EXPECT_EQ(car->Name(), c.model) << c.selected;
    auto* body = car->GetComponent<game::vehicleController>()->vehicleBody.Get();
    EXPECT_NEAR(body->GetComponent<engine::MeshRenderer>()->material->color.r, c.red, 1e-6)
        << c.selected;
    // Model A has no VehicleMaterial to paint its door, so its case holds 0 and skips this check.
    if (c.door > 0) {
      EXPECT_NEAR(body->Children().back()->GetComponent<engine::MeshRenderer>()->material->color.r,
                  c.door, 1e-6);
    }
  }
}

TEST_F(ShopFixture, AModelOfOneColourKeepsItsOwnPaint) {
  // Here A is 0, B is 1 and C is 2 to 4, so the scene starts on C and the later change to car 1
  // has to build a different model.
  engine::StoreOf(world).SetInt("selectedCar", 3);
  vs::Json objects = vs::RoadObjects({});
  objects.push_back({{"name", "Cars"},
                     {"children", vs::Json::array({Model("A", -1, false), Model("B", 1, false),
                                                   Model("C", 3, false)})}});
  objects.push_back({{"name", "Shop"},
                     {"components", vs::Json::array({{{"type", "Shop"}, {"carsRoot", "Cars"}}})}});
  vs::LoadScene(world, vs::Scene(objects), "shop1.json");
  shop = world.FindFirst<Shop>();
  EXPECT_EQ(shop->GetCarCount(), 5);
  shop->SelectCar(1);
  shop->ChangeCarToSelected();
  // B's single material has red 0.1; reading 0.9 shows that it was not applied.
  EXPECT_EQ(CarInPlay(), std::make_pair(std::string("B"), 0.9f));
}

TEST_F(ShopFixture, TheCarInPlayIsACopyAtTheRootHandedToTheCameraAndDressedInTheCharacter) {
  Load();
  Object* car = shop->CurrentCar();
  ASSERT_NE(car, nullptr);
  // The copy leaves the Cars object, whose models all stay switched off, the chosen one included.
  EXPECT_EQ(car->Parent(), nullptr);
  EXPECT_TRUE(car->ActiveSelf());
  EXPECT_NEAR(car->Position().z, 20, 0.5f) << "placed at the cars root";
  for (auto& model : world.Find("Cars")->Children()) EXPECT_FALSE(model->ActiveSelf());
  EXPECT_EQ(world.Find("Rig")->GetComponent<game::CarFollow>()->playerCar.Get(), car);
  // The rider's look is checked after two frames, not straight after loading.
  vs::RunFrames(world, 2);
  auto* controller = car->GetComponent<game::vehicleController>();
  auto* top = controller->exRagdollPlayer->GetComponent<game::RagdollPlayer>();
  EXPECT_EQ(top->selectedCharacterList->selectedCharacter->Name(), "Look17");
  EXPECT_FALSE(controller->isGirl);
  EXPECT_EQ(controller->shop.Get(), shop);
}

TEST_F(ShopFixture, ChangingTheCarReplacesTheOldOneWithItsRigAndKeepsTheCameras) {
  Load();
  vs::RunFrames(world, 2);
  // These references turn false when their object is destroyed, which a raw pointer could not
  // show. Body and wheels are taken now because the old controller cannot be asked once its car is
  // gone.
  engine::Ref<Object> old = shop->CurrentCar();
  auto* oldController = old->GetComponent<game::vehicleController>();
  engine::Ref<Object> oldBody = oldController->physicsBody.Get();
  engine::Ref<Object> oldWheels = oldController->wheels.Get();
  shop->SelectCar(5);
  shop->SelectCharacter(6);
  shop->ChangeCarToSelected();
  // The frame lets the destruction take effect before the references are tested.
  vs::RunFrames(world, 1);
  EXPECT_FALSE(old);
  EXPECT_FALSE(oldBody);
  EXPECT_FALSE(oldWheels);
  EXPECT_EQ(CarInPlay(), std::make_pair(std::string("C"), 0.2f));
  auto* controller = shop->CurrentCar()->GetComponent<game::vehicleController>();
  EXPECT_EQ(controller->carFollow.Get(), world.Find("Rig")->GetComponent<game::CarFollow>());
  EXPECT_EQ(Store().GetInt("selectedCar"), 5);
  EXPECT_EQ(Store().GetInt("selectedCharacter"), 6);
}

TEST_F(ShopFixture, AReloadedSceneRebuildsTheStoredChoice) {
  Load();
  // SelectCar stores the number but leaves the car in play; the reload is what builds car 2.
  shop->SelectCar(2);
  world.LoadSceneFile(world.ScenePath());
  // The reload replaces the scene's objects, so the old shop pointer must not be used again.
  shop = world.FindFirst<Shop>();
  EXPECT_EQ(CarInPlay(), std::make_pair(std::string("B"), 0.2f));
  EXPECT_NEAR(DoorRed(), 0.2f, 1e-6);
  auto* body = shop->CurrentCar()->GetComponent<game::vehicleController>()->vehicleBody.Get();
  // Second from the end, just before the door; it is switched off and must still carry the colour.
  Object* mirror = body->Children()[body->ChildCount() - 2].get();
  ASSERT_EQ(mirror->Name(), "Mirror");
  EXPECT_NEAR(mirror->GetComponent<engine::MeshRenderer>()->material->color.r, 0.2f, 1e-6);
}

TEST_F(ShopFixture, AStoredCarNoModelHoldsFallsBackToCarZeroAndTheStoreKeepsIt) {
  // The first number past the end, as the six cars are 0 to 5.
  Store().SetInt("selectedCar", 6);
  Load();
  EXPECT_EQ(CarInPlay().first, "A");
  EXPECT_EQ(Store().GetInt("selectedCar"), 6);
  // With a car in play, a number no model holds leaves it there.
  Object* car = shop->CurrentCar();
  // Set on the field directly, so that ChangeCarToSelected alone has to cope with the number.
  shop->selectedCar = 40;
  shop->ChangeCarToSelected();
  EXPECT_EQ(shop->CurrentCar(), car);
}

TEST_F(ShopFixture, GoldIsStoredAtOnceAndTheResultGoldOnlyWhenApplied) {
  Load();
  shop->SetGold(50);
  // Spending the exact amount is allowed and leaves 0; below, 49 against a price of 50 is refused
  // and nothing is taken.
  EXPECT_TRUE(shop->UseGold(50));
  EXPECT_EQ(shop->GetGold(), 0);
  shop->SetGold(49);
  EXPECT_FALSE(shop->UseGold(50));
  EXPECT_EQ(shop->GetGold(), 49);
  shop->GainGold(1);
  EXPECT_EQ(Store().GetInt("Gold"), 50);
  shop->GainCurrentGold(30);
  shop->GainCurrentGold(5);
  EXPECT_EQ(shop->GetCurrentGold(), 35);
  EXPECT_EQ(shop->GetGold(), 50);
  shop->ApplyCurrentGold();
  // The first call moves the 35 over and empties the result gold, so the second adds nothing: 50 +
  // 35 = 85, not 120.
  shop->ApplyCurrentGold();
  EXPECT_EQ(shop->GetGold(), 85);
  EXPECT_EQ(shop->GetCurrentGold(), 0);
}

TEST_F(ShopFixture, UnlockingAnsweredOnlyOnceAndSelectionStored) {
  Load();
  EXPECT_TRUE(shop->UnlockCar(1));
  EXPECT_EQ(shop->IsCarUnlocked(1), 1);
  // False means already owned, so a caller can tell a new unlock from a repeated one.
  EXPECT_FALSE(shop->UnlockCar(1));
  EXPECT_TRUE(shop->UnlockCharacter(3));
  EXPECT_FALSE(shop->UnlockCharacter(3));
  EXPECT_EQ(shop->IsCharacterUnlocked(3), 1);
  // Car 4 and character 2 were not unlocked here: selecting stores the number without asking for
  // ownership.
  shop->SelectCar(4);
  shop->SelectCharacter(2);
  EXPECT_EQ(Store().GetInt("selectedCar"), 4);
  EXPECT_EQ(Store().GetInt("selectedCharacter"), 2);
}

TEST_F(ShopFixture, ThePrizeIsOwnedAndChosenAndANewOneDrawn) {
  Load();
  // Car 4 had no ownership key at the start, as keys are made per model, yet it can be unlocked by
  // its number.
  Store().SetInt("PrizeIndex", 4);
  shop->UnlockPrize(true);
  EXPECT_EQ(shop->IsCarUnlocked(4), 1);
  EXPECT_EQ(shop->selectedCar, 4);
  EXPECT_EQ(Store().GetInt("selectedCar"), 4);
  const int next = shop->GetPrizeIndex();
  EXPECT_GE(next, 0);
  EXPECT_LT(next, 6);
  // UnlockPrize has just drawn a random prize, so a known one is set again before the second call.
  Store().SetInt("PrizeIndex", 2);
  shop->UnlockPrize(false);
  EXPECT_EQ(shop->IsCarUnlocked(2), 1);
  EXPECT_EQ(shop->selectedCar, 4) << "not chosen";
  // 99 lies outside the car numbers, so a result below 6 proves that a new prize was written.
  Store().SetInt("PrizeIndex", 99);
  EXPECT_TRUE(shop->FindNextPrize());
  EXPECT_LT(shop->GetPrizeIndex(), 6) << "a fresh prize among the car numbers is stored";
}

TEST_F(ShopFixture, ThePrizeDrawGivesEveryCarWithTheStatedOdds) {
  Load();
  // A fixed seed makes the draws the same on each run, so the tolerance below cannot fail by
  // chance now and then.
  world.GetRandom().Seed(11);
  constexpr int kDraws = 60000;
  std::map<int, int> seen;
  for (int i = 0; i < kDraws; ++i) ++seen[shop->GetRandomPrizeIndex()];
  // One in three: any of the 6 numbers; two in three: one of the 3 models, then its colour.
  const double any = 1.0 / 3 / 6, model = 2.0 / 3 / 3;
  // Worked out: car 0 gets 1/18 + 2/9, about 0.278; each colour of B about 0.130; each of C about
  // 0.167. A model with fewer colours gives each of them better odds. With 60000 draws the spread
  // is below 0.002, well inside the 0.01 allowed.
  const std::map<int, double> odds = {{0, any + model},     {1, any + model / 3},
                                      {2, any + model / 3}, {3, any + model / 3},
                                      {4, any + model / 2}, {5, any + model / 2}};
  // Exactly six different numbers: none is missing and none outside the range was drawn.
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [number, p] : odds)
    EXPECT_NEAR(double(seen[number]) / kDraws, p, 0.01) << "car " << number;
}

TEST_F(ShopFixture, TheWaitingPanelShowsWithTheSmallBusyIndicator) {
  Load();
  Object* panel = world.CreateObject("Loading");
  shop->loadingPanel = panel;
  panel->SetActive(false);
  // The style starts as Large, and the panel switched off, so that the values checked below can
  // only come from ActiveLoading.
  engine::SetBusyIndicatorStyle(world, engine::BusyIndicatorStyle::Large);
  shop->ActiveLoading();
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_TRUE(engine::BusyIndicatorOn(world));
  EXPECT_EQ(world.GetSystem<engine::DeviceServices>().busyStyle, engine::BusyIndicatorStyle::Small);
  shop->EndLoading();
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(engine::BusyIndicatorOn(world));
}

}  // namespace

namespace {

TEST(GameSceneShop, TheStageTheStreamingAndTheCamerasTakeTheShopsCar) {
  engine::World world;
  // Stored before loading, for the shop builds its car during the load. This test uses the game's
  // real scene file, so reordering the models there, or changing their colour counts, can change
  // which car number 9 is.
  engine::StoreOf(world).SetInt("selectedCar", 9);
  world.LoadSceneFile(std::string(DASHPILE_SOURCE_DIR) + "/assets/scenes/GameScene.json");
  // Handed over at creation, before any of them looks for a car itself at its first start.
  auto* shop = world.FindFirst<Shop>();
  ASSERT_NE(shop, nullptr);
  EXPECT_GE(shop->GetCarCount(), 18) << "well over the default prize, car 16";
  EXPECT_EQ(shop->GetCharacterCount(), 20);
  Object* car = shop->CurrentCar();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->Name(), "Pickup");
  // No frame is run before these checks. The links are tested both ways: the stage, the streaming
  // and the camera know the car, and its controller knows the shop and the stage.
  auto* controller = car->GetComponent<game::vehicleController>();
  EXPECT_EQ(world.FindFirst<game::StageManager>()->playerCar.Get(), controller);
  EXPECT_EQ(world.FindFirst<game::StreamingManager>()->playerCar.Get(), controller);
  EXPECT_EQ(world.FindFirst<game::CarFollow>()->playerCar.Get(), car);
  EXPECT_EQ(controller->shop.Get(), shop);
  EXPECT_EQ(controller->stageManager.Get(), world.FindFirst<game::StageManager>());
}

}  // namespace
