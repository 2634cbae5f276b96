#pragma once
// The game's adapter for the ad-mediation SDK. It initialises the SDK, keeps one interstitial
// and one rewarded video loaded, retries a failed load after 2, 4, 8, 16, 32, 64, 64, ...
// seconds, and turns the SDK's events into the three flags the ad manager collects every
// frame.
//
// The SDK key and the unit identifiers are installation data: they come from the services'
// settings when the adapter is created (the unit identifiers keep their placeholders where
// the installation sets none), never from the scene. The adapter's subscriptions end with
// it, so an adapter left behind by a scene reload hears nothing more and loads nothing.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/services/ServiceEvent.h"

namespace engine {
class AdMediation;
}

namespace game {

class OrvMaxSDK : public engine::Component {
 public:
  static constexpr int kMaxBackOffExponent = 6;

  bool isRewardSuccess = false;  // the rewarded video granted its reward
  bool isRewardFailed = false;   // the rewarded video closed without a reward
  bool isADClosed = false;       // an interstitial or rewarded video closed
  std::string sdkKey;            // installation data; never logged
  std::string interstitialAdUnitId = "YOUR_AD_UNIT_ID";
  std::string rewardAdUnitId = "YOUR_AD_UNIT_ID";
  std::string bannerAdUnitId = "YOUR_BANNER_AD_UNIT_ID";

  void Awake() override;
  void Start() override;

  void ShowInterstitial();
  bool isInterstitialReady() const;
  void ShowRewardAD();
  bool isRewardReady() const;
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds();

  int RetryAttempt() const { return retryAttempt; }
  int RewardRetryAttempt() const { return rewardRetryAttempt; }
  // Seconds before the next load after the k-th consecutive failure: 2^min(k, 6).
  static float RetryDelay(int failures);

  static void Fields(engine::FieldList<OrvMaxSDK>& f);

 private:
  engine::AdMediation& Sdk() const;
  void LoadInterstitial();
  void LoadRewardedAd();

  int retryAttempt = 0;        // consecutive interstitial load failures
  int rewardRetryAttempt = 0;  // consecutive rewarded load failures
  bool interstitialSubscribed_ = false, rewardedSubscribed_ = false, bannerSubscribed_ = false;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
