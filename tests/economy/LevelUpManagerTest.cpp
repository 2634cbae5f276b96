// The upgrade manager: prices and levels, the labels up to "Lv.MAX", the two gold purchases a
// scene before the video offer, the offer that short gold switches on for the rest of the
// scene, the video upgrade paid through the reward routing, and the test sliders.
#include <gtest/gtest.h>

#include <array>

#include "economy/LevelUpManager.h"
#include "economy/Shop.h"
#include "engine/core/SceneError.h"
#include "engine/services/DeviceServices.h"
#include "engine/store/StoreSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/ADManagerForThisGame.h"
#include "services/OrvMaxSDK.h"
#include "tests/services/ServicesTestKit.h"
#include "tests/support/VehicleScenario.h"

using engine::Object;
using game::LevelUpManager;
namespace vs = vehiclescenario;

namespace {

// Checks how upgrades are priced, bought and shown. Levels live in the store, and the manager
// derives prices, labels and ratios from them. LevelUp spends gold twice per upgrade in a scene
// and then asks the ad manager for a video, whose reward comes back on a later frame and raises
// the level. Labels, badges and buttons are refreshed by a frame, so the tests call Frame()
// between a change and a check of the panel, while levels and gold can be read at once. Most tests
// build the panel in code through UpgradeScene; the later ones load it from scene data.
constexpr int kUpgrades = LevelUpManager::LEVELUP_COUNT;

// A shop, an ad manager and the upgrade manager with its three buttons, badges, labels and
// test sliders. Without `videoReady` the ad manager grants every video at once (its designer
// switch); with it the desktop network loads a real rewarded video, so the badges can show.
struct UpgradeScene : servicestest::ServicesWorld {
  explicit UpgradeScene(int gold, bool videoReady = false) {
    shop = world.CreateObject("Shop")->AddComponent<game::Shop>();
    // The gold must be in place before the first frame, because a manager that finds too little
    // gold there switches to the video offer for the rest of the scene.
    shop->SetGold(gold);
    Object* adsObject = world.CreateObject("Ads");
    if (videoReady) sdk = adsObject->AddComponent<game::OrvMaxSDK>();
    ads = adsObject->AddComponent<game::ADManagerForThisGame>();
    ads->maxSDK = sdk;
    ads->isADEnable = videoReady;
    // No reward type is -1, so Requested() can show that no video was asked for.
    ads->rewardIndex = -1;
    MakeManager();
    Frame();
    if (videoReady) {
      // The badge appears only with a loaded video, so the scene is not ready for a test before
      // this holds.
      EXPECT_TRUE(RunUntil([&] { return ads->IsRewardAdEnable(); }, 5));
    }
  }

  // A fresh manager, as a reload of the scene makes it.
  void MakeManager() {
    // Only the panel is replaced. The shop, the ad manager and the store stay, so gold and levels
    // survive a reload while the purchase count and the video offer start afresh.
    if (managerObject) world.Destroy(managerObject);
    managerObject = world.CreateObject("Upgrades");
    manager = managerObject->AddComponent<LevelUpManager>();
    // The three upgrades have different prices, steps and maxima, so a mixed-up index shows as a
    // wrong number.
    manager->levelUpBasePrices = {100, 120, 140};
    manager->levelUpAddPrices = {50, 60, 70};
    manager->levelUpMax = {10, 8, 5};
    for (int i = 0; i < kUpgrades; ++i) {
      const std::string n = std::to_string(i);
      buttons[i] = world.CreateObject("Button" + n, managerObject)->AddComponent<engine::Button>();
      badges[i] = world.CreateObject("Badge" + n, managerObject);
      levels[i] = world.CreateObject("Level" + n, managerObject)->AddComponent<engine::Text>();
      prices[i] = world.CreateObject("Price" + n, managerObject)->AddComponent<engine::Text>();
      sliders[i] = world.CreateObject("Slider" + n, managerObject)->AddComponent<engine::Slider>();
      // The lists are filled in index order, since an entry's position decides which upgrade it
      // belongs to.
      manager->levelUpButtons.push_back(buttons[i]);
      manager->levelUpADs.push_back(badges[i]);
      manager->levelUpLV.push_back(levels[i]);
      manager->levelUpPrice.push_back(prices[i]);
      manager->testSlider.push_back(sliders[i]);
    }
  }
  void Reload() {
    // The new manager has not run yet; the frame after it lets it start and fill the labels.
    MakeManager();
    Frame();
  }

  engine::Store& Store() { return engine::StoreOf(world); }
  // Writes past the manager, so the labels stay at the old level until the next frame.
  void SetLevel(int i, int level) { Store().SetInt(LevelUpManager::LevelKey(i), level); }
  int Level(int i) { return static_cast<int>(Store().GetInt(LevelUpManager::LevelKey(i))); }
  int Gold() { return shop->GetGold(); }
  int Buzzes() { return engine::VibrateCount(world); }
  // The reward type the latest video request asked for; -1 before any.
  int Requested() { return ads->rewardIndex; }

  game::Shop* shop = nullptr;
  game::OrvMaxSDK* sdk = nullptr;
  game::ADManagerForThisGame* ads = nullptr;
  Object* managerObject = nullptr;
  LevelUpManager* manager = nullptr;
  // MakeManager overwrites these arrays. A pointer copied out of them before a reload belongs to
  // the destroyed panel.
  std::array<engine::Button*, kUpgrades> buttons{};
  std::array<Object*, kUpgrades> badges{};
  std::array<engine::Text*, kUpgrades> levels{}, prices{};
  std::array<engine::Slider*, kUpgrades> sliders{};
};

// ---------------------------------------------------------------- prices, levels, ratios

TEST(Upgrades, ThePriceGrowsByItsStepFromTheSecondLevel) {
  UpgradeScene s(0);
  struct Case {
    int index, level, price;
  };
  // The price is base + step x (level - 1): level 5 of upgrade 0 costs 100 + 4 x 50 = 300. Level 0
  // is priced like level 1, and the price does not stop at the maximum: level 11 gives 100 + 10 x
  // 50 = 600.
  const Case cases[] = {{0, 1, 100}, {0, 2, 150}, {0, 5, 300}, {0, 0, 100},
                        {1, 1, 120}, {1, 3, 240}, {2, 4, 350}, {0, 11, 600}};
  for (const Case& c : cases) {
    s.SetLevel(c.index, c.level);
    EXPECT_EQ(s.manager->GetLevelUpPrice(c.index), c.price)
        << "upgrade " << c.index << " at level " << c.level;
  }
  s.SetLevel(0, 5);
  s.Frame();
  EXPECT_EQ(s.prices[0]->text, "300") << "the label shows the price of the next step";
}

TEST(Upgrades, LevelsRunFromOneToTheMaxPlusOneWhichShowsMax) {
  // Plenty of gold, so a button that cannot be pressed is down to the level and not to the price.
  UpgradeScene s(100000);
  struct Case {
    int level;
    const char* label;
    const char* price;
    float ratio;
    bool max, pressable;
  };
  // Level 10 is the maximum but can still be bought from, for 100 + 9 x 50 = 550; only level 11
  // counts as max. The ratio is level / 10 and is capped at 1, so levels 10, 11 and 14 all give 1.
  const Case cases[] = {{1, "Lv.1", "100", 0.1f, false, true},
                        {5, "Lv.5", "300", 0.5f, false, true},
                        {10, "Lv.10", "550", 1, false, true},
                        {11, "Lv.MAX", "", 1, true, false},
                        {14, "Lv.MAX", "", 1, true, false}};
  for (const Case& c : cases) {
    s.SetLevel(0, c.level);
    s.Frame();
    EXPECT_EQ(s.levels[0]->text, c.label) << "level " << c.level;
    EXPECT_EQ(s.prices[0]->text, c.price) << "level " << c.level;
    EXPECT_FLOAT_EQ(s.manager->GetLevelUpLVRatio(0), c.ratio) << "level " << c.level;
    EXPECT_EQ(s.manager->IsLeveUpMax(0), c.max) << "level " << c.level;
    EXPECT_EQ(s.buttons[0]->interactable, c.pressable) << "level " << c.level;
  }
  // The other upgrades have their own maximum.
  s.SetLevel(1, 8);
  // Upgrade 2 has a maximum of 5, so 6 is already one past it, while upgrade 1 at 8 is exactly at
  // its maximum and keeps its number.
  s.SetLevel(2, 6);
  s.Frame();
  EXPECT_EQ(s.levels[1]->text, "Lv.8");
  EXPECT_EQ(s.levels[2]->text, "Lv.MAX");
  EXPECT_FLOAT_EQ(s.manager->GetLevelUpLVRatio(1), 1);
}

TEST(Upgrades, TheLabelsFollowEveryChangeOfLevelEvenWhenThePriceStaysTheSame) {
  UpgradeScene s(100000);
  s.manager->levelUpAddPrices = {0, 0, 0};  // a flat price: only the level tells the labels apart
  s.Frame();
  // The level also goes back down, so a label that only follows increases would be caught.
  for (int level : {2, 3, 2}) {
    s.SetLevel(1, level);
    s.Frame();
    EXPECT_EQ(s.levels[1]->text, "Lv." + std::to_string(level));
    EXPECT_EQ(s.prices[1]->text, "120") << "level " << level;
  }
  s.levels[1]->text = "scribbled";  // the label says what the level is on the next frame
  s.Frame();
  EXPECT_EQ(s.levels[1]->text, "Lv.2");
}

TEST(Upgrades, TheLastPurchaseReachesMaxAndNothingRaisesItFurther) {
  UpgradeScene s(1000);
  s.SetLevel(0, 10);
  s.Frame();
  s.manager->LevelUp(0);
  EXPECT_EQ(s.Level(0), 11);
  // The last step costs 550, and 1000 - 550 leaves 450.
  EXPECT_EQ(s.Gold(), 450);
  s.Frame();
  EXPECT_EQ(s.levels[0]->text, "Lv.MAX");
  EXPECT_EQ(s.prices[0]->text, "");
  EXPECT_FALSE(s.buttons[0]->interactable);
  s.shop->SetGold(100000);  // enough for any price
  s.manager->LevelUp(0);
  s.manager->LevelUpWithAD(0);
  EXPECT_EQ(s.Level(0), 11);
  EXPECT_EQ(s.Gold(), 100000);
  EXPECT_EQ(s.Requested(), -1) << "no video asked for at the maximum";
}

TEST(Upgrades, AnIndexOutsideTheThreeUpgradesHasNoPriceAndBuysNothing) {
  UpgradeScene s(100000);
  // These are the nearest indices on each side of the valid range 0 to 2.
  for (int index : {-1, 3}) {
    EXPECT_EQ(s.manager->GetLevelUpPrice(index), 0) << index;
    EXPECT_EQ(s.manager->GetLevelUpLVRatio(index), 0) << index;
    s.manager->LevelUp(index);
    s.manager->LevelUpWithAD(index);
    s.manager->TestSliderChanged(index);
  }
  EXPECT_EQ(s.Gold(), 100000);
  // A write with a bad index would have created a key of this form in the store.
  EXPECT_FALSE(s.Store().HasKey("LevelUp3"));
  EXPECT_FALSE(s.Store().HasKey("LevelUp-1"));
}

TEST(Upgrades, AtStartEachLevelIsCreatedAtOneAndStoredLevelsStay) {
  // There is no shop, button or label in this world: creating the levels must not depend on them.
  engine::World world;
  engine::StoreOf(world).SetInt("LevelUp1", 6);
  auto* m = world.CreateObject("Upgrades")->AddComponent<LevelUpManager>();
  // Read before the first frame, when the key does not exist yet.
  EXPECT_EQ(m->GetLevelUpLV(0), 1) << "a level not yet stored reads as the starting level";
  world.Frame(vs::kFrame);
  // The default of -1 tells a missing key from a stored 1.
  EXPECT_EQ(engine::StoreOf(world).GetInt("LevelUp0", -1), 1);
  EXPECT_EQ(engine::StoreOf(world).GetInt("LevelUp1", -1), 6);
  EXPECT_EQ(engine::StoreOf(world).GetInt("LevelUp2", -1), 1);
}

// ---------------------------------------------------------------- gold, then video

TEST(Upgrades, TwoGoldPurchasesAScenePerUpgradeThenTheThirdPressAsksForItsVideo) {
  for (int i = 0; i < kUpgrades; ++i) {
    // The two gold purchases are counted per scene, so each upgrade starts in a new one.
    UpgradeScene s(10000);
    // Read before the purchase, because the price goes up with the level. For upgrade 0 the two
    // steps cost 100 and 150 and leave 9750.
    const int first = s.manager->GetLevelUpPrice(i);
    s.manager->LevelUp(i);
    EXPECT_EQ(s.Level(i), 2);
    EXPECT_EQ(s.Gold(), 10000 - first);
    EXPECT_EQ(s.Buzzes(), 1) << "a purchase buzzes the phone";
    s.Frame();
    const int second = s.manager->GetLevelUpPrice(i);
    s.manager->LevelUp(i);
    s.Frame();
    EXPECT_EQ(s.Level(i), 3);
    EXPECT_EQ(s.Gold(), 10000 - first - second);
    EXPECT_TRUE(s.manager->IsVideoOffer(i));
    s.manager->LevelUp(i);
    // The upgrade's index is shifted by 3 to get its reward type, so upgrade 0 asks for type 3 and
    // upgrade 2 for type 5.
    EXPECT_EQ(s.Requested(), i + 3) << "the reward type of upgrade " << i;
    EXPECT_EQ(s.Gold(), 10000 - first - second) << "the third press spends no gold";
    // Asking for a video does not buzz; the count is still that of the two purchases.
    EXPECT_EQ(s.Buzzes(), 2);
    for (int other = 0; other < kUpgrades; ++other) {
      EXPECT_EQ(s.manager->IsVideoOffer(other), other == i) << "each upgrade counts alone";
    }
  }
}

TEST(Upgrades, AVideoUpgradeRaisesTheLevelOnceAndDisablesTheButtonUntilTheSceneReloads) {
  UpgradeScene s(10000);  // the ad manager grants videos at once
  s.manager->LevelUp(1);
  s.Frame();
  s.manager->LevelUp(1);
  s.Frame();
  s.manager->LevelUp(1);  // the video
  // The press only makes the request; the level rises when the reward arrives during the next
  // frame.
  EXPECT_EQ(s.Level(1), 3);
  s.Frame();  // the ad manager pays
  EXPECT_EQ(s.Level(1), 4);
  EXPECT_TRUE(s.manager->IsVideoDone(1));
  // One more frame, so that the panel is refreshed after the reward was paid.
  s.Frame();
  EXPECT_FALSE(s.buttons[1]->interactable);
  EXPECT_FALSE(s.badges[1]->ActiveSelf());
  EXPECT_TRUE(s.buttons[0]->interactable) << "the other upgrades keep their gold mode";

  s.Reload();
  EXPECT_FALSE(s.manager->IsVideoOffer(1));
  EXPECT_TRUE(s.buttons[1]->interactable);
  const int gold = s.Gold();
  s.manager->LevelUp(1);
  EXPECT_EQ(s.Level(1), 5) << "gold mode again after the reload";
  // The level was 4 before this purchase, so the price is 120 + 3 x 60 = 300. The video upgrade
  // counts towards the price like a bought one.
  EXPECT_EQ(s.Gold(), gold - s.manager->levelUpBasePrices[1] - 3 * s.manager->levelUpAddPrices[1]);
}

TEST(Upgrades, GoldOneShortOfThePriceRefusesThePurchaseAndTheExactPriceBuys) {
  for (const int gold : {99, 100}) {
    UpgradeScene s(gold);
    // The constructor has already run a frame, in which 99 gold would have switched the first
    // manager to the video offer. This fresh one has seen no frame, so LevelUp itself has to
    // compare gold and price.
    s.MakeManager();  // pressed before the manager's first frame: the purchase decides
    s.manager->LevelUp(0);
    EXPECT_EQ(s.Level(0), gold == 100 ? 2 : 1) << gold << " gold";
    EXPECT_EQ(s.Gold(), gold == 100 ? 0 : 99) << gold << " gold";
    EXPECT_EQ(s.Buzzes(), gold == 100 ? 1 : 0) << gold << " gold";
  }
}

TEST(Upgrades, ShortGoldSwitchesToTheVideoOfferAtOnceAndForTheRestOfTheScene) {
  // The first step costs 100, so 99 gold is one short and the offer is on after the constructor's
  // first frame.
  UpgradeScene s(99, true);
  EXPECT_TRUE(s.manager->IsVideoOffer(0));
  EXPECT_TRUE(s.badges[0]->ActiveSelf()) << "a video is ready: the badge marks the offer";
  EXPECT_TRUE(s.buttons[0]->interactable);
  s.shop->SetGold(5000);  // gold earned later in the scene
  s.Frame();
  // The 5000 gold would cover the price of 100 many times over, but the offer stays on and the
  // press goes to the video.
  s.manager->LevelUp(0);
  EXPECT_EQ(s.Requested(), 3);
  EXPECT_EQ(s.Gold(), 5000);
  // No frame has run since the request, so no reward has arrived.
  EXPECT_EQ(s.Level(0), 1);

  s.Reload();
  s.manager->LevelUp(0);
  // The level and the gold came through the reload; only the offer was reset.
  EXPECT_EQ(s.Level(0), 2) << "the next scene starts in gold mode";
}

TEST(Upgrades, WithoutAReadyVideoAShortUpgradeCannotBePressedAndShowsNoBadge) {
  // Without `videoReady` there is no network component, so no video is ever loaded, although the
  // ad manager would grant one on request.
  UpgradeScene s(99);
  EXPECT_TRUE(s.manager->IsVideoOffer(0));
  EXPECT_FALSE(s.badges[0]->ActiveSelf());
  // An offer can be pressed if a video is ready or the gold covers the price; here neither holds.
  EXPECT_FALSE(s.buttons[0]->interactable);
  s.shop->SetGold(5000);
  s.Frame();
  EXPECT_TRUE(s.buttons[0]->interactable) << "gold enough: the press asks for the video anyway";
  s.manager->LevelUp(0);
  EXPECT_EQ(s.Requested(), 3);
  s.Frame();
  EXPECT_EQ(s.Level(0), 2) << "the designer switch grants the video";
  // The level came from the video, so the gold is untouched even though it would have been enough.
  EXPECT_EQ(s.Gold(), 5000);
}

// ---------------------------------------------------------------- test sliders, scene data

TEST(Upgrades, ATestSliderSetsTheLevelAndReachesUpToTheMax) {
  UpgradeScene s(0);
  // The sliders get their range from levelUpMax when the manager starts: 10, 8 and 5. That is the
  // last numbered level, so a slider stops short of the level that shows "Lv.MAX".
  for (int i = 0; i < kUpgrades; ++i)
    EXPECT_FLOAT_EQ(s.sliders[i]->maxValue, float(s.manager->levelUpMax[i]));
  // Sets the field only; the handler is then called by hand, as the slider's change event would do
  // it.
  s.sliders[2]->value = 4;
  s.manager->TestSliderChanged2();
  EXPECT_EQ(s.Level(2), 4);
  s.sliders[0]->value = 7;
  s.manager->TestSliderChanged0();
  EXPECT_EQ(s.Level(0), 7);
  // Upgrade 1 had no slider change and keeps its starting level.
  EXPECT_EQ(s.Level(1), 1);
}

TEST(Upgrades, SceneDataWithoutThreePositiveMaximaIsRefused) {
  struct Case {
    vs::Json fields;
    const char* message;
  };
  // Each case breaks one list in one way: a maximum of zero, a missing entry, a negative step and
  // a negative base price. A price or step of 0 is allowed.
  const Case cases[] = {
      {{{"levelUpMax", {10, 0, 10}}}, "'levelUpMax': must be at least 1, found 0"},
      {{{"levelUpBasePrices", {100, 100}}}, "'levelUpBasePrices' needs one entry per upgrade"},
      {{{"levelUpAddPrices", {50, -5, 50}}}, "'levelUpAddPrices': must be at least 0, found -5"},
      {{{"levelUpBasePrices", {100, -1, 100}}}, "'levelUpBasePrices': must be at least 0"},
  };
  for (const Case& c : cases) {
    engine::World world;
    vs::Json upgrades = {{"type", "LevelUpManager"}};
    // Lays the broken list over an otherwise bare component, so the other lists keep their
    // defaults.
    upgrades.update(c.fields);
    const vs::Json objects = {{{"name", "Upgrades"}, {"components", vs::Json::array({upgrades})}}};
    try {
      vs::LoadScene(world, vs::Scene(objects), "upgrades.json");
      // Reached only if the load did not throw, which is the failure here.
      ADD_FAILURE() << c.message << ": loaded";
    } catch (const engine::SceneError& e) {
      // Looks for a part of the text, so the error may add more around it, such as where the fault
      // lies.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The panel as a scene file wires it: each button's click and each test slider's change
// calls the manager's operation for its upgrade by name.
TEST(Upgrades, TheSceneWiresEachButtonAndTestSliderToItsUpgradeByName) {
  engine::World world;
  vs::Json children = vs::Json::array();
  vs::Json buttons = vs::Json::array(), badges = vs::Json::array(), levels = vs::Json::array(),
           prices = vs::Json::array(), sliders = vs::Json::array();
  for (int i = 0; i < kUpgrades; ++i) {
    const std::string n = std::to_string(i);
    // Builds the list of calls a scene file gives an event: the target object, the component on it
    // and the method name.
    const auto call = [](const std::string& method) {
      return vs::Json::array(
          {{{"target", "Upgrades"}, {"component", "LevelUpManager"}, {"method", method}}});
    };
    children.push_back({{"name", "Button" + n},
                        {"components", {{{"type", "Button"}, {"onClick", call("LevelUp" + n)}}}}});
    // All three sliders are given a range up to 10 here, so the smaller limits seen at the end
    // must come from the manager.
    children.push_back({{"name", "Slider" + n},
                        {"components",
                         {{{"type", "Slider"},
                           {"maxValue", 10},
                           {"wholeNumbers", true},
                           {"onValueChanged", call("TestSliderChanged" + n)}}}}});
    children.push_back({{"name", "Badge" + n}});
    for (const char* label : {"Level", "Price"})
      children.push_back({{"name", label + n}, {"components", {{{"type", "Text"}}}}});
    // The lists hold object paths, in the same index order as the upgrades.
    buttons.push_back("Upgrades/Button" + n);
    sliders.push_back("Upgrades/Slider" + n);
    badges.push_back("Upgrades/Badge" + n);
    levels.push_back("Upgrades/Level" + n);
    prices.push_back("Upgrades/Price" + n);
  }
  const vs::Json upgrades = {{"type", "LevelUpManager"},
                             {"levelUpButtons", buttons},
                             {"levelUpADs", badges},
                             {"levelUpLV", levels},
                             {"levelUpPrice", prices},
                             {"testSlider", sliders},
                             {"levelUpBasePrices", {0, 10, 20}},
                             {"levelUpAddPrices", {5, 5, 5}},
                             {"levelUpMax", {10, 8, 5}},
                             {"shop", "Shop"}};
  const vs::Json objects = {
      {{"name", "Shop"}, {"components", {{{"type", "Shop"}}}}},
      {{"name", "Upgrades"}, {"components", {upgrades}}, {"children", children}}};
  vs::LoadScene(world, vs::Scene(objects), "upgrades.json");
  // The manager has to start before the clicks, since it creates the levels and limits the sliders
  // in its first frame.
  world.Frame(vs::kFrame);
  auto& store = engine::StoreOf(world);
  // The first upgrade is free, so 200 is also the gold the shop starts with; 200 - 10 = 190 and
  // 190 - 20 = 170.
  const int goldAfter[] = {200, 190, 170};  // the first steps cost 0, 10 and 20
  // With maxima of 10, 8 and 5, a request for 9 ends at 9, 8 and 5.
  const int sliderLevel[] = {9, 8, 5};      // 9 asked for; the sliders reach the maxima
  for (int i = 0; i < kUpgrades; ++i) {
    const std::string n = std::to_string(i);
    world.Find("Upgrades/Button" + n)->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(store.GetInt("LevelUp" + n), 2) << "button " << i;
    EXPECT_EQ(store.GetInt("Gold"), goldAfter[i]) << "button " << i;
    // Goes through the slider's setter, which limits the value and fires the wired call, unlike a
    // write to `value`.
    world.Find("Upgrades/Slider" + n)->GetComponent<engine::Slider>()->SetValue(9);
    EXPECT_EQ(store.GetInt("LevelUp" + n), sliderLevel[i]) << "slider " << i;
    world.Frame(vs::kFrame);
    EXPECT_EQ(world.Find("Upgrades/Level" + n)->GetComponent<engine::Text>()->text,
              "Lv." + std::to_string(sliderLevel[i]));
  }
}

TEST(Upgrades, AManagerOnAHiddenPanelStillGivesItsRatios) {
  engine::World world;
  engine::Object* panel = world.CreateObject("Panel");
  panel->SetActive(false);
  // The manager is on a child of the inactive panel and no frame is run, so RatioIn has to find it
  // among hidden objects and cannot rely on its start.
  auto* m = world.CreateObject("Upgrades", panel)->AddComponent<LevelUpManager>();
  m->levelUpMax = {4, 4, 4};
  engine::StoreOf(world).SetInt("LevelUp1", 3);
  EXPECT_FLOAT_EQ(LevelUpManager::RatioIn(world, LevelUpManager::WEIGHT), 0.75f);
  // Nothing is stored for this upgrade, so it reads as level 1, and 1 / 4 is 0.25. The other has
  // level 3 stored, which gives 3 / 4.
  EXPECT_FLOAT_EQ(LevelUpManager::RatioIn(world, LevelUpManager::FISHES), 0.25f);
  engine::World other;
  // The ratio is looked up in the world passed in; with no manager there it is 0 and not an error.
  EXPECT_EQ(LevelUpManager::RatioIn(other, LevelUpManager::WEIGHT), 0)
      << "another scene without upgrades";
}

}  // namespace
