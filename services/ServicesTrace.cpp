// The "ads" and "services" keys of headless traces. Each is left out of a scene that has
// none of what it describes.
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/services/AdMediation.h"
#include "engine/services/InAppReview.h"
#include "engine/services/Leaderboard.h"
#include "engine/services/Notifications.h"
#include "engine/services/ServiceHub.h"
#include "services/ADManager.h"
#include "services/LocalNotification.h"
#include "services/OrvFacebook.h"
#include "services/OrvGoogleReview.h"
#include "services/OrvMaxSDK.h"

namespace game {

namespace {

// A discarded value marks "no entry", which is different from a JSON null.
const nlohmann::json kAbsent(nlohmann::json::value_t::discarded);

// Works with either component alone. The manager's answer on readiness comes first; sdk is used
// only without a manager, and the early return has then made sure that it exists. Values whose
// source is missing are given as 0.
nlohmann::json DescribeAds(engine::World& world) {
  const OrvMaxSDK* sdk = world.FindFirst<OrvMaxSDK>();
  const ADManager* manager = world.FindFirst<ADManager>();
  if (!sdk && !manager) return kAbsent;
  const bool interstitialReady =
      manager ? manager->IsInterstitialReady() : sdk->isInterstitialReady();
  const bool rewardReady = manager ? manager->IsRewardAdEnable() : sdk->isRewardReady();
  return {{"interstitialReady", interstitialReady},
          {"rewardReady", rewardReady},
          {"retryAttempt", sdk ? sdk->RetryAttempt() : 0},
          {"rewardRetryAttempt", sdk ? sdk->RewardRetryAttempt() : 0},
          {"showing", engine::AdShowingName(engine::ServicesOf(world).Ads().Showing())},
          {"rewardIndex", manager ? manager->rewardIndex : 0}};
}

// Needs the service hub, and then either one of the three service components in the scene or a
// signed-in user. A sign-in alone is therefore enough for an entry.
nlohmann::json DescribeServices(engine::World& world) {
  engine::ServiceHub* hub = world.FindSystem<engine::ServiceHub>();
  if (!hub) return kAbsent;
  const bool inScene = world.FindFirst<LocalNotification>() || world.FindFirst<OrvGoogleReview>() ||
                       world.FindFirst<OrvFacebook>();
  if (!inScene && !hub->Scores().IsSignedIn()) return kAbsent;
  return {{"signedIn", hub->Scores().IsSignedIn()},
          {"noticesScheduled", hub->Notices().Scheduled().size()},
          {"reviewShown", hub->Review().Showing()}};
}

// Nothing here calls the two functions by name: these objects hand them to the trace while static
// objects are being set up, before main runs.
const engine::TraceKey adsKey("ads", DescribeAds);
const engine::TraceKey servicesKey("services", DescribeServices);

}  // namespace

}  // namespace game
