#pragma once
// This game's reward router: when an advertisement closes with its reward, the pending
// reward type is paid by the screen that owns it (the gift screen, the prize panel, the coin
// casino or the upgrade manager); whenever an advertisement closes, rewarded or not, the
// game's time runs again. The paying screens are found in the scene by what they pay
// (services/RewardPayouts.h); a reward whose screen the scene lacks is logged, not paid.
#include "engine/core/Object.h"
#include "services/ADManager.h"

namespace game {

class ADManagerForThisGame : public ADManager {
 public:
  enum class RewardType {
    OPEN_GIFT = 0,
    UNLOCK_CLEAR_PRIZE = 1,
    BONUS_COIN = 2,
    UPGRADE1 = 3,
    UPGRADE2 = 4,
    UPGRADE3 = 5
  };

  engine::Ref<engine::Object> freeWinGiftButton;  // the gift screen's open-by-video button

  // The requests of the screens' buttons, for scene wiring (a wired call takes no argument).
  void RequestOpenGift() { RequestReward(static_cast<int>(RewardType::OPEN_GIFT)); }
  void RequestUnlockPrize() { RequestReward(static_cast<int>(RewardType::UNLOCK_CLEAR_PRIZE)); }
  void RequestBonusCoin() { RequestReward(static_cast<int>(RewardType::BONUS_COIN)); }

  void Update() override;
  void ProcessThisGamesReward() override;
  RewardType CurrentRewardType() const { return rewardType; }

  static const char* RewardTypeName(int index);
  static void Fields(engine::FieldList<ADManagerForThisGame>& f);

 private:
  void PayOut();
  template <class T>
  T* Payer(const char* screen) const;

  RewardType rewardType = RewardType::OPEN_GIFT;
};

}  // namespace game
