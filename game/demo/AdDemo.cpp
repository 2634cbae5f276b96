/*
 * Passes button presses on to the ad manager and the review prompt, and shows the outcome on a
 * label. Rewards come back through the payout overrides, which end in Paid; it updates the count
 * and the last reward, and the next Update writes both out.
 */
#include "game/demo/AdDemo.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "services/ADManager.h"
#include "services/OrvGoogleReview.h"

namespace game {

void AdDemo::Fields(engine::FieldList<AdDemo>& f) {
  f.Add("adManager", &AdDemo::adManager)
      .Add("label", &AdDemo::label)
      .Add("googleReview", &AdDemo::googleReview)
      .Add("rewardType", &AdDemo::rewardType)
      .Add("paid", &AdDemo::paid);
  f.Method("RequestReward", &AdDemo::RequestReward)
      .Method("ShowInterstitial", &AdDemo::ShowInterstitial)
      .Method("GameEnd", &AdDemo::GameEnd);
}

void AdDemo::RequestReward() {
  if (adManager) adManager->RequestReward(rewardType);
}

void AdDemo::ShowInterstitial() {
  if (adManager && adManager->IsInterstitialReady()) adManager->ShowInterstitial();
}

void AdDemo::GameEnd() {
  if (googleReview) googleReview->ShowInAppReview();
}

// The index counts from 0 but the text from 1: index 2 is reported as "upgrade 3".
void AdDemo::LevelUpWithAD(int index) {
  Paid("upgrade " + std::to_string(index + 1));
}

void AdDemo::Paid(const std::string& what) {
  ++paid;
  last_ = what;
  engine::LogLine("ad demo: paid ", what);
}

void AdDemo::Update() {
  // Without an ad manager the label keeps its old text, even when a reward has been counted.
  if (!label || !adManager) return;
  const bool video = adManager->IsRewardAdEnable();
  const bool interstitial = adManager->IsInterstitialReady();
  label->text = std::string("Video: ") + (video ? "ready" : "loading") +
                "\nInterstitial: " + (interstitial ? "ready" : "loading") +
                "\nRewards paid: " + std::to_string(paid) + " (last: " + last_ + ")";
}

DASHPILE_COMPONENT(AdDemo)

}  // namespace game
