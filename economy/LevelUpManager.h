#pragma once
// The three upgrades of the title panel. Each has a stored level that gold raises one step at
// a time, at a price that grows with the level. After two gold purchases of one upgrade in a
// scene, or as soon as the gold is short, its button turns into an offer: one more level for
// watching a rewarded video, once per scene. Each level is also a ratio from 0 to 1 that the
// game reads: upgrade 0 raises the stage's difficulty ratio, upgrade 1 the car's tuning blend,
// upgrade 2 the riders' fling on a crash.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"
#include "services/RewardPayouts.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

namespace game {

class ADManagerForThisGame;
class Shop;

class LevelUpManager : public engine::Component, public UpgradePayout {
 public:
  enum LevelUpType { FISHES = 0, WEIGHT = 1, ENERGY = 2, LEVELUP_COUNT = 3 };

  std::vector<engine::Ref<engine::Button>> levelUpButtons;
  std::vector<engine::Ref<engine::Object>> levelUpADs;  // per button, its video badge
  std::vector<engine::Ref<engine::Text>> levelUpLV;
  std::vector<engine::Ref<engine::Text>> levelUpPrice;
  std::vector<engine::Ref<engine::Slider>> testSlider;  // set a level directly
  // Scene data, one entry per upgrade.
  std::vector<int> levelUpBasePrices{100, 100, 100};  // gold of the first purchase
  std::vector<int> levelUpAddPrices{50, 50, 50};      // more gold per level
  std::vector<int> levelUpMax{10, 10, 10};            // purchasable steps
  engine::Ref<Shop> shop;

  int GetLevelUpLV(int index) const;
  int GetLevelUpPrice(int index) const;
  bool HasLevelUpPrice(int index) const;
  // The level has gone past the last purchasable step (levels run from 1 to levelUpMax + 1).
  bool IsLeveUpMax(int index) const;
  // min(level / levelUpMax, 1): 1 / levelUpMax at the starting level.
  float GetLevelUpLVRatio(int index) const;
  // The button: spends gold in gold mode, asks for a rewarded video in video mode.
  void LevelUp(int index);
  void LevelUpWithAD(int index) override;
  void TestSliderChanged(int index);
  // What the scene wires to the buttons and test sliders, one per upgrade.
  void LevelUp0() { LevelUp(FISHES); }
  void LevelUp1() { LevelUp(WEIGHT); }
  void LevelUp2() { LevelUp(ENERGY); }
  void TestSliderChanged0() { TestSliderChanged(FISHES); }
  void TestSliderChanged1() { TestSliderChanged(WEIGHT); }
  void TestSliderChanged2() { TestSliderChanged(ENERGY); }

  // What the per-scene state says of an upgrade (the trace, tests).
  int GoldPurchases(int index) const { return InRange(index) ? levelUpCount[index] : 0; }
  bool IsVideoOffer(int index) const { return InRange(index) && levelUpADTime[index]; }
  bool IsVideoDone(int index) const { return InRange(index) && levelUpADDone[index]; }

  // The ratio of upgrade `index` for the scene of `world`: the stage and the car read their
  // upgrades through it. Every upgrade counts as not bought (0) in a scene without a manager.
  static float RatioIn(engine::World& world, int index);

  static std::string LevelKey(int index) { return "LevelUp" + std::to_string(index); }
  static constexpr int kStartLevel = 1;

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Fields(engine::FieldList<LevelUpManager>& f);

 private:
  // The label texts of one upgrade, made for the level and price they show: a frame whose
  // numbers are the last frame's reuses them instead of building them again.
  struct Labels {
    int level = -1, price = -1;
    bool max = false;
    std::string lvText, priceText;
  };

  static bool InRange(int index) { return index >= 0 && index < LEVELUP_COUNT; }
  static std::string_view KeyOf(int index);
  int PriceAt(int index, int level) const;
  void SetLevel(int index, int level);
  void Refresh(int index, const Shop* shop, int gold);
  const Labels& LabelsFor(int index, int level, int price, bool max);
  Shop* TheShop() const;

  std::array<int, LEVELUP_COUNT> levelUpCount{};
  std::array<bool, LEVELUP_COUNT> levelUpADTime{};
  std::array<bool, LEVELUP_COUNT> levelUpADDone{};
  engine::Ref<ADManagerForThisGame> adManager;
  int enableUpgradeCount = 2;  // gold purchases per upgrade and scene before the video offer
  std::array<Labels, LEVELUP_COUNT> labels_{};

  static engine::Ref<LevelUpManager> sceneManager;  // the manager RatioIn last found
};

}  // namespace game
