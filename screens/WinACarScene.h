#pragma once
// The gift screen: a present box that a rewarded video or 200 gold opens. Opening draws a
// prize, mostly a character and sometimes a car in a random colour, owns it at once, shows it
// enlarged at the display point with an effect and sounds, and offers to take it into use. The
// same stage shows the stage-clear prize car for the prize panel, without owning it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"
#include "services/RewardPayouts.h"

namespace engine {
class AudioClip;
class Slider;
}  // namespace engine

namespace game {

class Shop;
class UIManager;

class WinACarScene : public engine::Component, public GiftPayout {
 public:
  engine::Ref<engine::Object> carsRoot;     // the shop's car templates
  engine::Ref<engine::Object> newCarPoint;  // where the prize stands, and its turn
  engine::Ref<engine::Object> presentBox;   // the closed box
  std::shared_ptr<engine::AudioClip> winCarSound1, winCarSound2, winCarSound3;
  engine::Ref<engine::Object> newCarEffect;  // switched-off effect template
  engine::Ref<engine::Slider> speedBar;
  engine::Ref<engine::Object> winACarButton;
  engine::Ref<engine::Object> changeToNewCarDialog;
  engine::Ref<engine::Object> rankStar1Image, rankStar2Image, rankStar3Image;
  // Car templates (children of carsRoot) by their rank, and the riders characters come from.
  std::vector<engine::Ref<engine::Object>> star3Cars, star2Cars, star1Cars;
  std::vector<engine::Ref<engine::Object>> star1Characters;

  static constexpr int kGiftPrice = 200;
  static constexpr float kPrizeScale = 2.5f;
  static constexpr float kEffectSeconds = 5;

  // The closed box again, and no prize on display.
  void Init();
  // A uniformly chosen entry of `list`, or null for an empty list.
  engine::Object* RandRankList(const std::vector<engine::Ref<engine::Object>>& list);
  // The child position under carsRoot of a car drawn by rank: 60 % one star, 30 % two, 10 %
  // three.
  int RandomCar();
  // The first car number of the template at child position `index`.
  int GetCarIndexWithColor(int index) const;
  void WinNewCarPurchase();
  // Opens the box: 93 % a character, 7 % a car. A rewarded video and the paid box both end here.
  void WinNewCar() override;
  // Puts car number `itemIndex` on display without owning it (the stage-clear prize).
  void ShowCar(int itemIndex);
  void SelectCurrentCar();
  void NoSelectCurrentCar();

  // --- what is on display (the trace, tests) ---
  engine::Object* NewItem() const { return newItem.Get(); }
  int NewItemIndex() const { return newItemIndex; }
  bool IsCharacterItem() const { return isCharacterItem; }

  void Awake() override;

  static void Fields(engine::FieldList<WinACarScene>& f);

 private:
  Shop* FindShop();
  void FindScene();
  void GainNewCharacter();
  // False (and nothing drawn) when the drawn model takes no car number.
  bool GainNewCar();
  void Present(engine::Object& item);
  void PlayOpenEffect();
  void ClearNewItem();

  engine::Ref<Shop> shop;
  engine::Ref<UIManager> uiManager;
  engine::Ref<engine::Object> newItem;
  int newItemIndex = 0;
  bool isCharacterItem = false;
  int prizeRank = -1;  // stars of the car prize on display
};

}  // namespace game
