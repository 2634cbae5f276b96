#include "economy/LevelUpManager.h"

#include <algorithm>
#include <array>
#include <limits>

#include "economy/Shop.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/TraceEvents.h"
#include "engine/core/World.h"
#include "engine/services/DeviceServices.h"
#include "engine/store/StoreSystem.h"
#include "game/SavedNumber.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/ADManagerForThisGame.h"

namespace game {

engine::Ref<LevelUpManager> LevelUpManager::sceneManager;

namespace {

// The entry `index` of a list of references, or null when the scene gives none there.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
  // Only the upper end is tested, so callers must pass 0 or more; they loop from 0 or check
  // InRange first.
  return index < static_cast<int>(list.size()) ? list[size_t(index)].Get() : nullptr;
}

// The entry `index` of scene data, 0 where there is none.
int Entry(const std::vector<int>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[size_t(index)] : 0;
}

void SetText(engine::Text* text, const std::string& value) {
  // Labels are refreshed every frame; most frames they say what they said.
  if (text && text->text != value) text->text = value;
}

void SetPressable(engine::Button* button, bool pressable) {
  if (button) button->interactable = pressable;
}

void Show(engine::Object* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// ---------------------------------------------------------------- levels, prices, ratios

std::string_view LevelUpManager::KeyOf(int index) {
  // The keys the frame reads, made once.
  static const std::array<std::string, LEVELUP_COUNT> keys{LevelKey(0), LevelKey(1),
                                                           LevelKey(2)};
  return InRange(index) ? std::string_view(keys[size_t(index)]) : std::string_view();
}

int LevelUpManager::GetLevelUpLV(int index) const {
  // A level not stored yet is the starting level (the key is made at start); past the last
  // step is "Lv.MAX", and no further.
  const std::string other = InRange(index) ? std::string() : LevelKey(index);
  return ReadSavedInt(GetWorld(), InRange(index) ? KeyOf(index) : std::string_view(other),
                      kStartLevel, std::max(Entry(levelUpMax, index), 0) + 1, kStartLevel);
}

void LevelUpManager::SetLevel(int index, int level) {
  engine::StoreOf(GetWorld()).SetInt(LevelKey(index), level);
}

int LevelUpManager::GetLevelUpPrice(int index) const {
  return PriceAt(index, GetLevelUpLV(index));
}

int LevelUpManager::PriceAt(int index, int level) const {
  const int base = Entry(levelUpBasePrices, index);
  if (level < 2) return base;
  // Wide arithmetic: a level written by hand into the store must not wrap the price round.
  const std::int64_t price = base + std::int64_t(level - 1) * Entry(levelUpAddPrices, index);
  return static_cast<int>(std::min<std::int64_t>(price, std::numeric_limits<int>::max()));
}

bool LevelUpManager::HasLevelUpPrice(int index) const {
  // Without a shop this is false, which Refresh treats as gold running short.
  return TheShop() && TheShop()->GetGold() >= GetLevelUpPrice(index);
}

bool LevelUpManager::IsLeveUpMax(int index) const {
  // Strictly greater: with a maximum of 10, level 10 can still be raised to 11, and only there
  // does this turn true.
  return GetLevelUpLV(index) > Entry(levelUpMax, index);
}

float LevelUpManager::GetLevelUpLVRatio(int index) const {
  const int max = Entry(levelUpMax, index);
  if (max <= 0) return 0;  // refused in scene files; a manager made in code may lack it
  return std::min(static_cast<float>(GetLevelUpLV(index)) / static_cast<float>(max), 1.0f);
}

float LevelUpManager::RatioIn(engine::World& world, int index) {
  LevelUpManager* manager = sceneManager.Get();
  // A manager cached from another world, or one that no longer exists, must not answer, so the
  // given world is searched instead.
  if (!manager || &manager->GetWorld() != &world) {
    // Switched-off and not yet created managers count too: the stage reads its first ratio
    // while the scene is still being created.
    manager = world.FindFirst<LevelUpManager>(true);
    sceneManager = manager;
  }
  return manager ? manager->GetLevelUpLVRatio(index) : 0;
}

// ---------------------------------------------------------------- buttons

Shop* LevelUpManager::TheShop() const {
  return shop ? shop.Get() : Shop::shopInstance.Get();
}

void LevelUpManager::LevelUp(int index) {
  if (!InRange(index) || IsLeveUpMax(index)) return;
  if (levelUpADTime[size_t(index)]) {
    // The level rises when the video has paid (LevelUpWithAD).
    if (adManager)
      adManager->RequestReward(index +
                               static_cast<int>(ADManagerForThisGame::RewardType::UPGRADE1));
    else
      engine::LogLine("upgrades: no ad manager in the scene to show a video for upgrade ", index);
    return;
  }
  Shop* gold = TheShop();
  // The gold and the level in one transaction: a crash between them must not take the one
  // without giving the other.
  engine::Store::Batch purchase(engine::StoreOf(GetWorld()));
  if (!gold || !gold->UseGold(GetLevelUpPrice(index))) return;
  engine::PostEvent(
      GetWorld(), "purchase",
      {{"item", "upgrade" + std::to_string(index)}, {"price", GetLevelUpPrice(index)}});
  SetLevel(index, GetLevelUpLV(index) + 1);
  purchase.Commit();
  ++levelUpCount[size_t(index)];
  engine::Vibrate(GetWorld());
}

void LevelUpManager::LevelUpWithAD(int index) {
  if (!InRange(index) || IsLeveUpMax(index)) return;
  levelUpADDone[size_t(index)] = true;
  engine::PostEvent(GetWorld(), "payout", {{"reason", "upgradeVideo"}, {"upgrade", index}});
  SetLevel(index, GetLevelUpLV(index) + 1);
}

void LevelUpManager::TestSliderChanged(int index) {
  engine::Slider* slider = InRange(index) ? At(testSlider, index) : nullptr;
  // The cast drops the fraction, so 3.9 stores level 3; the slider's upper end is set in Refresh.
  if (slider) SetLevel(index, static_cast<int>(slider->value));
}

// ---------------------------------------------------------------- the scene

void LevelUpManager::Awake() {
  sceneManager = this;
}

void LevelUpManager::Start() {
  auto& store = engine::StoreOf(GetWorld());
  for (int i = 0; i < LEVELUP_COUNT; ++i) {
    // Only missing keys are written, so levels from earlier runs survive.
    if (!store.HasKey(LevelKey(i))) SetLevel(i, kStartLevel);
    levelUpCount[size_t(i)] = 0;
    levelUpADDone[size_t(i)] = false;
    Show(At(levelUpADs, i), false);
  }
  adManager = GetWorld().FindFirst<ADManagerForThisGame>(true);
}

void LevelUpManager::Update() {
  // Each frame reads the gold once and each level once; the labels are made again only when
  // the numbers they show change.
  const Shop* gold = TheShop();
  const int held = gold ? gold->GetGold() : 0;
  for (int i = 0; i < LEVELUP_COUNT; ++i) Refresh(i, gold, held);
}

const LevelUpManager::Labels& LevelUpManager::LabelsFor(int i, int level, int price, bool max) {
  Labels& l = labels_[size_t(i)];
  if (l.level != level || l.price != price || l.max != max) {
    l.level = level;
    l.price = price;
    l.max = max;
    l.lvText = max ? "Lv.MAX" : "Lv." + std::to_string(level);
    l.priceText = max ? "" : std::to_string(price);
  }
  return l;
}

void LevelUpManager::Refresh(int i, const Shop* shop, int gold) {
  const size_t k = size_t(i);
  engine::Button* button = At(levelUpButtons, i);
  engine::Object* badge = At(levelUpADs, i);
  const int level = GetLevelUpLV(i);
  const int price = PriceAt(i, level);
  const bool max = level > Entry(levelUpMax, i);
  const Labels& labels = LabelsFor(i, level, price, max);
  SetText(At(levelUpLV, i), labels.lvText);
  SetText(At(levelUpPrice, i), labels.priceText);
  SetPressable(button, !max);
  if (max) {
    Show(badge, false);
  } else {
    const bool goldShort = !shop || gold < price;
    // Once on, the video offer stays for the rest of the scene.
    if (levelUpCount[k] >= enableUpgradeCount) levelUpADTime[k] = true;
    if (levelUpCount[k] < enableUpgradeCount && goldShort) levelUpADTime[k] = true;
    if (levelUpADTime[k] && !levelUpADDone[k] && adManager && adManager->IsRewardAdEnable()) {
      Show(badge, true);
    } else if (goldShort || levelUpADDone[k]) {
      SetPressable(button, false);
      Show(badge, false);
    }
  }
  if (engine::Slider* slider = At(testSlider, i))
    slider->maxValue = static_cast<float>(Entry(levelUpMax, i));
}

void LevelUpManager::Fields(engine::FieldList<LevelUpManager>& f) {
  using C = LevelUpManager;
  f.Add("levelUpButtons", &C::levelUpButtons).Add("levelUpADs", &C::levelUpADs);
  f.Add("levelUpLV", &C::levelUpLV).Add("levelUpPrice", &C::levelUpPrice);
  f.Add("testSlider", &C::testSlider);
  f.Add("levelUpBasePrices", &C::levelUpBasePrices, engine::AtLeast(0));
  f.Add("levelUpAddPrices", &C::levelUpAddPrices, engine::AtLeast(0));
  f.Add("levelUpMax", &C::levelUpMax, engine::AtLeast(1));
  // Entry reads a missing number as 0, which would make a first purchase free or, for levelUpMax,
  // an upgrade already finished; hence the size check.
  f.Check([](const C& c) -> std::string {
    for (const auto& [name, list] : {std::pair{"levelUpBasePrices", &c.levelUpBasePrices},
                                     std::pair{"levelUpAddPrices", &c.levelUpAddPrices},
                                     std::pair{"levelUpMax", &c.levelUpMax}})
      if (list->size() != LEVELUP_COUNT)
        return std::string("'") + name + "' needs one entry per upgrade (3), found " +
               std::to_string(list->size());
    return "";
  });
  f.Add("shop", &C::shop);
  f.Method("LevelUp0", &C::LevelUp0).Method("LevelUp1", &C::LevelUp1);
  f.Method("LevelUp2", &C::LevelUp2);
  f.Method("TestSliderChanged0", &C::TestSliderChanged0);
  f.Method("TestSliderChanged1", &C::TestSliderChanged1);
  f.Method("TestSliderChanged2", &C::TestSliderChanged2);
}

DASHPILE_COMPONENT(LevelUpManager)

}  // namespace game
