/*
 * Puts two ad adapters behind one set of calls, trying the audience network first and the
 * mediation SDK second. A reward request only stores its number and starts a video; payment
 * happens later in Update(), which gathers the adapters' flags, runs the game's hook and then
 * clears the manager's copies. With ads off, the request raises those copies itself, so the reward
 * takes the same path as a watched video.
 */
#include "services/ADManager.h"

#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "services/GameAnalytics.h"

namespace game {

namespace {

constexpr const char* kAudienceNetwork = "AudienceNetwork";
constexpr const char* kMaxSdk = "maxSDK";

// An adapter's flag passes to the manager's and is cleared where it was.
void Take(bool& from, bool& to) {
  // An early return keeps what another adapter has already passed on; plain assignment would
  // overwrite a true with this adapter's false.
  if (!from) return;
  to = true;
  from = false;
}

}  // namespace

bool ADManager::IsRewardAdEnable() const {
  if (audienceNetwork && audienceNetwork->isLoadedReward) return true;
  return maxSDK && maxSDK->isRewardReady();
}

void ADManager::RequestReward(int typeIndex) {
  // Kept until the ad closes, possibly many frames later, because the payout reads the number from
  // here.
  rewardIndex = typeIndex;
  if (!isADEnable) {
    // Paid by the next flag collection, as if a video had been watched.
    isAdClosed = true;
    isRewardSuccess = true;
    return;
  }
  if (audienceNetwork && audienceNetwork->isLoadedReward) {
    audienceNetwork->ShowRewardedVideo();
    analytics::AdShown(GetWorld(), engine::AnalyticsAdType::RewardedVideo, kAudienceNetwork);
  } else if (maxSDK && maxSDK->isRewardReady()) {
    maxSDK->ShowRewardAD();
    analytics::AdShown(GetWorld(), engine::AnalyticsAdType::RewardedVideo, kMaxSdk);
  }
}

bool ADManager::IsInterstitialReady() const {
  if (!isADEnable) return false;
  if (audienceNetwork && audienceNetwork->isLoadedinterstitial) return true;
  return maxSDK && maxSDK->isInterstitialReady();
}

void ADManager::ShowInterstitial() {
  if (!isADEnable) return;
  if (audienceNetwork && audienceNetwork->isLoadedinterstitial) {
    audienceNetwork->ShowInterstitial();
    analytics::AdShown(GetWorld(), engine::AnalyticsAdType::Interstitial, kAudienceNetwork);
  } else if (maxSDK && maxSDK->isInterstitialReady()) {
    maxSDK->ShowInterstitial();
    analytics::AdShown(GetWorld(), engine::AnalyticsAdType::Interstitial, kMaxSdk);
  }
}

// Each adapter is optional, and a null reference is skipped. The audience network has no flag for
// a missed reward, so two are taken from it.
void ADManager::CollectFlags() {
  if (NewAdmob* a = admob.Get()) {
    Take(a->isADClosed, isAdClosed);
    Take(a->isRewardSuccess, isRewardSuccess);
    Take(a->isRewardFailed, isRewardFailed);
  }
  if (OrvMaxSDK* m = maxSDK.Get()) {
    Take(m->isADClosed, isAdClosed);
    Take(m->isRewardSuccess, isRewardSuccess);
    Take(m->isRewardFailed, isRewardFailed);
  }
  if (OrvAudienceNetwork* n = audienceNetwork.Get()) {
    Take(n->isAdClosed, isAdClosed);
    Take(n->isRewardSuccess, isRewardSuccess);
  }
}

void ADManager::Update() {
  CollectFlags();
  if (isAdClosed && isRewardSuccess) GetWorld().GetTime().timeScale = 1;
  // Must stand between collecting and clearing: before it the flags are not in yet, and after it
  // they are gone.
  ProcessThisGamesReward();
  isRewardFailed = false;
  isAdClosed = false;
  isRewardSuccess = false;
}

DASHPILE_COMPONENT(ADManager)

}  // namespace game
