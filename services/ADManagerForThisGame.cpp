/*
 * Turns the ad flags gathered by the base class into a payment and a running clock. The base
 * Update leads to ProcessThisGamesReward, which calls PayOut when an ad has closed with success.
 * PayOut picks the paying interface by rewardIndex, the value left by the latest request, and
 * Payer finds its component in the scene.
 */
#include "services/ADManagerForThisGame.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/TraceEvents.h"
#include "engine/core/World.h"
#include "services/RewardPayouts.h"

namespace game {

void ADManagerForThisGame::Fields(engine::FieldList<ADManagerForThisGame>& f) {
  AddFields(f);
  f.Add("freeWinGiftButton", &ADManagerForThisGame::freeWinGiftButton);
  f.Method("RequestOpenGift", &ADManagerForThisGame::RequestOpenGift)
      .Method("RequestUnlockPrize", &ADManagerForThisGame::RequestUnlockPrize)
      .Method("RequestBonusCoin", &ADManagerForThisGame::RequestBonusCoin);
}

// The names stand in the order of RewardType, because the index is used directly; anything outside
// 0 to 5 gives "none".
const char* ADManagerForThisGame::RewardTypeName(int index) {
  static constexpr const char* kNames[] = {"OPEN_GIFT", "UNLOCK_CLEAR_PRIZE", "BONUS_COIN",
                                           "UPGRADE1",  "UPGRADE2",           "UPGRADE3"};
  return index >= 0 && index < 6 ? kNames[index] : "none";
}

void ADManagerForThisGame::Update() {
  ADManager::Update();
}

template <class T>
T* ADManagerForThisGame::Payer(const char* screen) const {
  // Screens may be switched off panels; they still pay.
  T* payer = GetWorld().FindFirst<T>(true);
  if (!payer)
    engine::LogLine("ads: reward ", RewardTypeName(rewardIndex), " earned, but the scene has no ",
                    screen, " to pay it");
  return payer;
}

void ADManagerForThisGame::PayOut() {
  // Posted before a payer is looked for, so the event appears even when nothing can be paid.
  engine::PostEvent(GetWorld(), "payout", {{"reason", "video"}, {"rewardIndex", rewardIndex}});
  switch (rewardIndex) {
    case 0:
      if (auto* gift = Payer<GiftPayout>("gift screen")) {
        gift->WinNewCar();
        // The button is hidden only when a gift screen was found to open the box.
        if (engine::Object* button = freeWinGiftButton.Get()) button->SetActive(false);
      }
      break;
    case 1:
      if (auto* prize = Payer<PrizePayout>("prize panel")) prize->SuccessUnlock();
      break;
    case 2:
      if (auto* coins = Payer<CoinPayout>("coin casino")) coins->EarnCoin();
      break;
    case 3:
    case 4:
    case 5:
      if (auto* upgrades = Payer<UpgradePayout>("upgrade manager"))
        upgrades->LevelUpWithAD(rewardIndex - 3);
      break;
    default:
      engine::LogLine("ads: reward index ", rewardIndex,
                      " is no reward of this game; nothing paid");
      break;
  }
}

void ADManagerForThisGame::ProcessThisGamesReward() {
  rewardType = static_cast<RewardType>(rewardIndex);
  // Success alone pays nothing: both flags must be set in the same call.
  if (!isAdClosed) return;
  if (isRewardSuccess) PayOut();
  GetWorld().GetTime().timeScale = 1;
}

DASHPILE_COMPONENT(ADManagerForThisGame)

}  // namespace game
