#pragma once
// The services sandbox's stand-in for the screens that use ads: a button asks the ad manager
// for a rewarded video of `rewardType` or an interstitial, and whatever reward the router
// pays is counted and written to `label`; another ends a pretend game, which the review
// prompt counts.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "services/RewardPayouts.h"

namespace engine {
class Text;
}

namespace game {

class ADManager;
class OrvGoogleReview;

class AdDemo : public engine::Component,
               public GiftPayout,
               public PrizePayout,
               public CoinPayout,
               public UpgradePayout {
 public:
  engine::Ref<ADManager> adManager;
  engine::Ref<engine::Text> label;
  engine::Ref<OrvGoogleReview> googleReview;
  int rewardType = 0;
  int paid = 0;

  void RequestReward();
  void ShowInterstitial();
  // Counts as the end of a game for the review's schedule.
  void GameEnd();
  void Update() override;

  void WinNewCar() override { Paid("a gift"); }
  void SuccessUnlock() override { Paid("the prize car"); }
  void EarnCoin() override { Paid("bonus coins"); }
  void LevelUpWithAD(int index) override;

  static void Fields(engine::FieldList<AdDemo>& f);

 private:
  void Paid(const std::string& what);
  std::string last_ = "nothing yet";
};

}  // namespace game
