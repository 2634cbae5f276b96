#pragma once
// The game's one entry to advertising. It answers whether a rewarded video or an interstitial
// can be shown, shows interstitials, and asks for a rewarded video on behalf of a numbered
// reward. Once a frame it collects the adapters' flags (an ad closed, a reward paid, a reward
// missed), hands them to ProcessThisGamesReward() and clears them: a flag is consumed in the
// frame it is collected. With `isADEnable` off no ad is ever shown and every reward request
// succeeds at once, without a video.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Ref.h"
#include "services/NewAdmob.h"
#include "services/OrvAudienceNetwork.h"
#include "services/OrvMaxSDK.h"

namespace game {

class ADManager : public engine::Component {
 public:
  int rewardIndex = 0;  // reward type of the latest request
  engine::Ref<NewAdmob> admob;
  engine::Ref<OrvMaxSDK> maxSDK;
  engine::Ref<OrvAudienceNetwork> audienceNetwork;
  bool isADEnable = true;

  void RequestReward(int typeIndex);
  bool IsRewardAdEnable() const;
  bool CanGetRewardAD() const { return IsRewardAdEnable(); }
  bool IsInterstitialReady() const;
  void ShowInterstitial();

  // The per-frame flag collection.
  void Update() override;
  virtual void ProcessThisGamesReward() {}

  // Read-only views of this frame's flags (the trace, tests).
  bool AdClosed() const { return isAdClosed; }
  bool RewardSuccess() const { return isRewardSuccess; }

  template <class C>
  static void AddFields(engine::FieldList<C>& f) {
    f.Add("rewardIndex", &ADManager::rewardIndex)
        .Add("admob", &ADManager::admob)
        .Add("maxSDK", &ADManager::maxSDK)
        .Add("audienceNetwork", &ADManager::audienceNetwork)
        .Add("isADEnable", &ADManager::isADEnable);
    f.Method("ShowInterstitial", &ADManager::ShowInterstitial);
  }
  static void Fields(engine::FieldList<ADManager>& f) { AddFields(f); }

 protected:
  bool isAdClosed = false;
  bool isRewardSuccess = false;
  bool isRewardFailed = false;

 private:
  void CollectFlags();
};

}  // namespace game
