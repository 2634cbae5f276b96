/*
 * Keeps an interstitial and a rewarded ad loaded through the mediation SDK and turns its events
 * into flags that the ad manager collects. Awake() reads the key and unit identifiers, Start()
 * subscribes and initialises, and the SDK's initialized event begins the loading. From then on
 * each of the two kinds runs its own loop: a failed load is retried after a growing delay, and an
 * ad that closed or could not be displayed is followed by the next load.
 */
#include "services/OrvMaxSDK.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/services/AdMediation.h"
#include "engine/services/ServiceHub.h"

namespace game {

void OrvMaxSDK::Fields(engine::FieldList<OrvMaxSDK>& f) {
  // The key and the unit identifiers are left out on purpose: they are the installation's.
  f.Add("isRewardSuccess", &OrvMaxSDK::isRewardSuccess)
      .Add("isRewardFailed", &OrvMaxSDK::isRewardFailed)
      .Add("isADClosed", &OrvMaxSDK::isADClosed);
  f.Method("ShowInterstitial", &OrvMaxSDK::ShowInterstitial)
      .Method("ShowRewardAD", &OrvMaxSDK::ShowRewardAD)
      .Method("InitializeBannerAds", &OrvMaxSDK::InitializeBannerAds);
}

float OrvMaxSDK::RetryDelay(int failures) {
  // Failures 1, 2 and 3 wait 2, 4 and 8 seconds. The cap on the exponent stops the doubling, so
  // retries go on at a fixed pace however long loading fails.
  return std::pow(2.0f, static_cast<float>(std::min(failures, kMaxBackOffExponent)));
}

engine::AdMediation& OrvMaxSDK::Sdk() const {
  return engine::ServicesOf(GetWorld()).Ads();
}

// The settings are copied here because Start() passes the key on and the later loads need the
// units.
void OrvMaxSDK::Awake() {
  const engine::AdInstallation& ads = engine::ServicesOf(GetWorld()).Settings().ads;
  sdkKey = ads.sdkKey;
  interstitialAdUnitId = ads.interstitialUnit;
  rewardAdUnitId = ads.rewardedUnit;
  bannerAdUnitId = ads.bannerUnit;
}

void OrvMaxSDK::Start() {
  engine::AdMediation& sdk = Sdk();
  // Subscribed before InitializeSdk(), so the event can't be missed even if it fires during that
  // call.
  subscriptions_.push_back(sdk.initialized.Subscribe([this] {
    InitializeInterstitialAds();
    InitializeRewardedAds();
  }));
  sdk.SetSdkKey(sdkKey);
  sdk.InitializeSdk();
}

void OrvMaxSDK::InitializeInterstitialAds() {
  engine::FullScreenAdEvents& events = Sdk().interstitial;
  // If the initialized event comes again, the handlers must not be added twice: one failure would
  // then count as two and schedule two retries. The load at the end runs each time.
  if (!interstitialSubscribed_) {
    interstitialSubscribed_ = true;
    // A successful load ends the run of failures, so the next one waits 2 seconds again.
    subscriptions_.push_back(events.loaded.Subscribe([this](auto&, auto&) { retryAttempt = 0; }));
    subscriptions_.push_back(
        events.loadFailed.Subscribe([this](const std::string&, const engine::AdError& error) {
          // Raised before the delay is worked out, so the first failure gives 2 to the power 1.
          ++retryAttempt;
          const float delay = RetryDelay(retryAttempt);
          engine::LogLine("ads: interstitial did not load (", error.message, "); retry ",
                          retryAttempt, " in ", delay, " s");
          Invoke(delay, [this] { LoadInterstitial(); });
        }));
    // An ad that could not be displayed raises no closed flag; it only leads to the next load.
    subscriptions_.push_back(
        events.displayFailed.Subscribe([this](auto&, auto&, auto&) { LoadInterstitial(); }));
    subscriptions_.push_back(events.hidden.Subscribe([this](auto&, auto&) {
      isADClosed = true;
      LoadInterstitial();
    }));
  }
  LoadInterstitial();
}

void OrvMaxSDK::InitializeRewardedAds() {
  engine::RewardedAdEvents& events = Sdk().rewarded;
  if (!rewardedSubscribed_) {
    rewardedSubscribed_ = true;
    subscriptions_.push_back(
        events.loaded.Subscribe([this](auto&, auto&) { rewardRetryAttempt = 0; }));
    subscriptions_.push_back(
        events.loadFailed.Subscribe([this](const std::string&, const engine::AdError& error) {
          // Counted apart from the interstitial's failures, so trouble with one kind doesn't
          // lengthen the other's delay.
          ++rewardRetryAttempt;
          const float delay = RetryDelay(rewardRetryAttempt);
          engine::LogLine("ads: rewarded ad did not load (", error.message, "); retry ",
                          rewardRetryAttempt, " in ", delay, " s");
          Invoke(delay, [this] { LoadRewardedAd(); });
        }));
    subscriptions_.push_back(
        events.displayFailed.Subscribe([this](auto&, auto&, auto&) { LoadRewardedAd(); }));
    subscriptions_.push_back(events.hidden.Subscribe([this](auto&, auto&) {
      isADClosed = true;
      // A reward counts as missed only if no earned one is still waiting here for the ad manager
      // to collect.
      if (!isRewardSuccess) isRewardFailed = true;
      LoadRewardedAd();
    }));
    // Both flags at once, so the ad manager sees them in the same frame and pays.
    subscriptions_.push_back(events.rewardReceived.Subscribe([this](auto&, auto&, auto&) {
      isRewardSuccess = true;
      isADClosed = true;
    }));
  }
  LoadRewardedAd();
}

// Not part of the start sequence: the banner is created only when this is called, for instance
// through the name registered in Fields().
void OrvMaxSDK::InitializeBannerAds() {
  engine::AdMediation& sdk = Sdk();
  if (!bannerSubscribed_) {
    // The banner's events carry nothing the game uses.
    bannerSubscribed_ = true;
    engine::BannerAdEvents& events = sdk.banner;
    subscriptions_.push_back(events.loaded.Subscribe([](auto&, auto&) {}));
    subscriptions_.push_back(events.loadFailed.Subscribe([](auto&, auto&) {}));
    subscriptions_.push_back(events.clicked.Subscribe([](auto&, auto&) {}));
    subscriptions_.push_back(events.revenuePaid.Subscribe([](auto&, auto&) {}));
    subscriptions_.push_back(events.expanded.Subscribe([](auto&, auto&) {}));
    subscriptions_.push_back(events.collapsed.Subscribe([](auto&, auto&) {}));
  }
  sdk.CreateBanner(bannerAdUnitId, engine::BannerPosition::BottomCenter);
}

void OrvMaxSDK::LoadInterstitial() {
  // Retries and closed ads both end up here, so readiness is checked first and a loaded ad is not
  // requested again.
  if (!Sdk().IsInterstitialReady(interstitialAdUnitId))
    Sdk().LoadInterstitial(interstitialAdUnitId);
}

void OrvMaxSDK::LoadRewardedAd() {
  if (!Sdk().IsRewardedAdReady(rewardAdUnitId)) Sdk().LoadRewardedAd(rewardAdUnitId);
}

bool OrvMaxSDK::isInterstitialReady() const {
  return Sdk().IsInterstitialReady(interstitialAdUnitId);
}

bool OrvMaxSDK::isRewardReady() const {
  return Sdk().IsRewardedAdReady(rewardAdUnitId);
}

void OrvMaxSDK::ShowInterstitial() {
  // Scene wiring can call this by name without asking first, so it checks for itself; with no ad
  // ready, nothing happens and no flag changes.
  if (isInterstitialReady()) Sdk().ShowInterstitial(interstitialAdUnitId);
}

void OrvMaxSDK::ShowRewardAD() {
  // The same check for the rewarded ad: when none is ready, neither a reward nor a close is
  // reported.
  if (isRewardReady()) Sdk().ShowRewardedAd(rewardAdUnitId);
}

DASHPILE_COMPONENT(OrvMaxSDK)

}  // namespace game
