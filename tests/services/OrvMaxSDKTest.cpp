// The mediation adapter against a scripted SDK: the load back-off, the flags its events
// set, and an adapter replaced by a scene reload.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/services/AdMediation.h"
#include "services/ADManagerForThisGame.h"
#include "services/OrvMaxSDK.h"
#include "services/RewardPayouts.h"
#include "tests/engine/core/SceneText.h"
#include "tests/services/ServicesTestKit.h"

namespace {

using servicestest::ServicesWorld;

// An SDK whose events the test raises itself; it counts what the adapter asks of it.
class ScriptedSdk : public engine::AdMediation {
 public:
  std::string key;
  int initializations = 0, interstitialLoads = 0, rewardedLoads = 0;
  int interstitialShows = 0, rewardedShows = 0;
  bool interstitialReady = false, rewardedReady = false;
  std::vector<double> interstitialLoadTimes;
  // Must be set before the first LoadInterstitial, which calls it unchecked: an empty
  // std::function throws. AdapterScene sets it before the hub gets the SDK.
  std::function<double()> now;

  void SetSdkKey(const std::string& k) override { key = k; }
  void InitializeSdk() override { ++initializations; }
  // True from the call of InitializeSdk on, while the `initialized` event waits until a test emits
  // it, so a test can hold the adapter between the two.
  bool IsInitialized() const override { return initializations > 0; }
  bool IsInterstitialReady(const std::string&) const override { return interstitialReady; }
  // Notes the time of the request as well as the count, so that the back-off test can subtract the
  // time of the failure from it.
  void LoadInterstitial(const std::string&) override {
    ++interstitialLoads;
    interstitialLoadTimes.push_back(now());
  }
  void ShowInterstitial(const std::string&) override { ++interstitialShows; }
  bool IsRewardedAdReady(const std::string&) const override { return rewardedReady; }
  void LoadRewardedAd(const std::string&) override { ++rewardedLoads; }
  void ShowRewardedAd(const std::string&) override { ++rewardedShows; }
  void CreateBanner(const std::string&, engine::BannerPosition) override {}
  engine::AdShowing Showing() const override { return engine::AdShowing::None; }
};

// A component, so that it can sit on a scene object, and a GiftPayout, so that the payout can
// reach it. The test never hands it to the manager.
class CountingGift : public engine::Component, public game::GiftPayout {
 public:
  int opened = 0;
  void WinNewCar() override { ++opened; }
};
DASHPILE_COMPONENT(CountingGift)

struct AdapterScene : ServicesWorld {
  // Not owned: the hub holds the SDK from SetAds on, and this pointer only lets a test raise
  // events and read the counters.
  ScriptedSdk* sdk;
  game::OrvMaxSDK* adapter = nullptr;

  // The order matters. The raw pointer is taken before the move empties `scripted`, and the
  // scripted SDK replaces the desktop network before the adapter exists, so the adapter finds no
  // other. The clock captures `this`, so the scene must stay where it was built.
  AdapterScene() {
    auto scripted = std::make_unique<ScriptedSdk>();
    sdk = scripted.get();
    sdk->now = [this] { return world.GetTime().realtimeSinceStartup; };
    Hub().SetAds(std::move(scripted));
    adapter = world.CreateObject("Ads")->AddComponent<game::OrvMaxSDK>();
    Frame();
  }
  const engine::AdInfo info{"YOUR_AD_UNIT_ID", "scripted", 0};
};

// InitializeSdk raises no event here, so the zero loads show that the adapter waits for
// `initialized` and does not load right after asking for the start.
TEST(OrvMaxSDK, InitialisesWithTheInstallationsKeyAndLoadsBothUnitsOnceInitialised) {
  AdapterScene s;
  EXPECT_EQ(s.sdk->key, servicestest::kSdkKey);
  EXPECT_EQ(s.sdk->initializations, 1);
  EXPECT_EQ(s.sdk->interstitialLoads + s.sdk->rewardedLoads, 0) << "loaded before initialised";
  s.sdk->initialized.Emit();
  EXPECT_EQ(s.sdk->interstitialLoads, 1);
  EXPECT_EQ(s.sdk->rewardedLoads, 1);
  EXPECT_EQ(s.adapter->interstitialAdUnitId, "YOUR_AD_UNIT_ID");
  EXPECT_EQ(s.adapter->bannerAdUnitId, "YOUR_BANNER_AD_UNIT_ID");
}

TEST(OrvMaxSDK, UnitsComeFromTheInstallationNotTheScene) {
  engine::World world;
  engine::ServiceSettings settings;
  settings.ads = {"key-1", "inter-9", "reward-9", "banner-9"};
  engine::ConfigureServices(world, settings);
  // No frame runs in this test, so the key and the units have to be in place by the time
  // AddComponent returns.
  auto* adapter = world.CreateObject("Ads")->AddComponent<game::OrvMaxSDK>();
  EXPECT_EQ(adapter->sdkKey, "key-1");
  EXPECT_EQ(adapter->interstitialAdUnitId, "inter-9");
  EXPECT_EQ(adapter->rewardAdUnitId, "reward-9");
  EXPECT_EQ(adapter->bannerAdUnitId, "banner-9");
  EXPECT_EQ(engine::TypeOf<game::OrvMaxSDK>().fields.FindField("sdkKey"), nullptr)
      << "a scene file could carry the key";
}

TEST(OrvMaxSDK, FailedLoadsBackOffExponentiallyUpTo64SecondsAndALoadResetsTheDelay) {
  AdapterScene s;
  s.sdk->initialized.Emit();
  std::vector<double> delays;
  // The wait doubles from 2 seconds: failure 5 waits 32 and failure 6 waits 64. The seventh would
  // wait 128, which shows the limit.
  for (int failure = 1; failure <= 7; ++failure) {
    const int loads = s.sdk->interstitialLoads;
    const double failedAt = s.world.GetTime().realtimeSinceStartup;
    s.sdk->interstitial.loadFailed.Emit("YOUR_AD_UNIT_ID", {204, "No Fill"});
    EXPECT_EQ(s.adapter->RetryAttempt(), failure);
    // The 100 seconds leave room for the longest wait of 64. Without a new load, back() below
    // would be the time of an earlier request, so the test stops here.
    ASSERT_TRUE(s.RunUntil([&] { return s.sdk->interstitialLoads > loads; }, 100));
    delays.push_back(s.sdk->interstitialLoadTimes.back() - failedAt);
  }
  const double expected[] = {2, 4, 8, 16, 32, 64, 64};
  // Loads happen on frames, so a wait can overshoot a little. The tolerance is one and a half
  // frames, 0.05 * 1.5 = 0.075 seconds.
  for (size_t i = 0; i < delays.size(); ++i)
    EXPECT_NEAR(delays[i], expected[i], servicestest::kFrame * 1.5) << "failure " << i + 1;
  EXPECT_EQ(s.adapter->RewardRetryAttempt(), 0) << "the rewarded unit has its own counter";

  // After seven failures the wait stands at 64 seconds. A successful load sets the counter to 0,
  // so the next failure counts as the first and waits 2 again.
  s.sdk->interstitial.loaded.Emit("YOUR_AD_UNIT_ID", s.info);
  EXPECT_EQ(s.adapter->RetryAttempt(), 0);
  const int loads = s.sdk->interstitialLoads;
  const double failedAt = s.world.GetTime().realtimeSinceStartup;
  s.sdk->interstitial.loadFailed.Emit("YOUR_AD_UNIT_ID", {204, "No Fill"});
  ASSERT_TRUE(s.RunUntil([&] { return s.sdk->interstitialLoads > loads; }, 100));
  EXPECT_NEAR(s.sdk->interstitialLoadTimes.back() - failedAt, 2, servicestest::kFrame * 1.5);
}

TEST(OrvMaxSDK, RewardedLoadFailuresCountOnTheirOwn) {
  AdapterScene s;
  s.sdk->initialized.Emit();
  // No frame runs between the failures, so the counter follows the events themselves and not the
  // reloads they lead to. Three failures give a delay of 2 * 2 * 2 = 8 seconds.
  for (int i = 0; i < 3; ++i) s.sdk->rewarded.loadFailed.Emit("YOUR_AD_UNIT_ID", {-1009, "x"});
  EXPECT_EQ(s.adapter->RewardRetryAttempt(), 3);
  EXPECT_EQ(s.adapter->RetryAttempt(), 0);
  EXPECT_EQ(game::OrvMaxSDK::RetryDelay(3), 8);
  s.sdk->rewarded.loaded.Emit("YOUR_AD_UNIT_ID", s.info);
  EXPECT_EQ(s.adapter->RewardRetryAttempt(), 0);
}

// No frame runs in this test, so flags and reloads must come from the event handlers directly. The
// load counts add up from step to step, starting at one per unit after `initialized`.
TEST(OrvMaxSDK, TurnsTheSdksEventsIntoFlags) {
  AdapterScene s;
  s.sdk->initialized.Emit();
  auto& rewarded = s.sdk->rewarded;
  rewarded.rewardReceived.Emit("YOUR_AD_UNIT_ID", {"reward", 1}, s.info);
  EXPECT_TRUE(s.adapter->isRewardSuccess && s.adapter->isADClosed)
      << "reward and close arrive together";
  rewarded.hidden.Emit("YOUR_AD_UNIT_ID", s.info);
  EXPECT_FALSE(s.adapter->isRewardFailed) << "a rewarded close is no failure";
  EXPECT_EQ(s.sdk->rewardedLoads, 2) << "the next video loads after the close";

  // Cleared by hand so that the next close has no reward before it; that is what makes it a
  // failure.
  s.adapter->isRewardSuccess = s.adapter->isADClosed = false;
  rewarded.hidden.Emit("YOUR_AD_UNIT_ID", s.info);
  EXPECT_TRUE(s.adapter->isADClosed && s.adapter->isRewardFailed);

  // An ad that could not be displayed asks for the next load but sets no flag. Rewarded loads so
  // far: one at the start, two after closes, and this one makes 4.
  s.adapter->isADClosed = s.adapter->isRewardFailed = false;
  rewarded.displayFailed.Emit("YOUR_AD_UNIT_ID", {-24, "x"}, s.info);
  s.sdk->interstitial.displayFailed.Emit("YOUR_AD_UNIT_ID", {-24, "x"}, s.info);
  EXPECT_EQ(s.sdk->rewardedLoads, 4);
  EXPECT_EQ(s.sdk->interstitialLoads, 2);
  EXPECT_FALSE(s.adapter->isADClosed || s.adapter->isRewardFailed || s.adapter->isRewardSuccess);

  // An interstitial has no reward to miss, so its close sets isADClosed alone.
  s.sdk->interstitial.hidden.Emit("YOUR_AD_UNIT_ID", s.info);
  EXPECT_TRUE(s.adapter->isADClosed);
  EXPECT_FALSE(s.adapter->isRewardFailed);
  EXPECT_EQ(s.sdk->interstitialLoads, 3);

  // A unit the SDK reports loaded is not loaded again.
  s.sdk->interstitialReady = true;
  s.sdk->interstitial.hidden.Emit("YOUR_AD_UNIT_ID", s.info);
  EXPECT_EQ(s.sdk->interstitialLoads, 3);
}

// The second announcement asks for both loads again, as neither unit is ready, but must not add
// handlers. With two handlers on `hidden`, one close would bring the count from 2 to 4 instead of
// 3.
TEST(OrvMaxSDK, AnSdkThatAnnouncesItsStartTwiceIsSubscribedToOnce) {
  AdapterScene s;
  s.sdk->initialized.Emit();
  s.sdk->initialized.Emit();
  EXPECT_EQ(s.sdk->interstitialLoads, 2);
  EXPECT_EQ(s.sdk->rewardedLoads, 2);
  EXPECT_EQ(s.sdk->interstitial.hidden.HandlerCount(), 1u);
  EXPECT_EQ(s.sdk->rewarded.hidden.HandlerCount(), 1u);
  s.sdk->rewarded.hidden.Emit("YOUR_AD_UNIT_ID", s.info);
  s.sdk->interstitial.hidden.Emit("YOUR_AD_UNIT_ID", s.info);
  EXPECT_EQ(s.sdk->rewardedLoads, 3);
  EXPECT_EQ(s.sdk->interstitialLoads, 3);
}

TEST(OrvMaxSDK, ShowsOnlyWhatTheSdkReportsReady) {
  AdapterScene s;
  s.adapter->ShowInterstitial();
  s.adapter->ShowRewardAD();
  EXPECT_EQ(s.sdk->interstitialShows + s.sdk->rewardedShows, 0);
  // `initialized` is never emitted here, so the reported readiness alone decides whether a show
  // goes through.
  s.sdk->interstitialReady = s.sdk->rewardedReady = true;
  s.adapter->ShowInterstitial();
  s.adapter->ShowRewardAD();
  EXPECT_EQ(s.sdk->interstitialShows, 1);
  EXPECT_EQ(s.sdk->rewardedShows, 1);
}

TEST(OrvMaxSDK, ARewardBeforeItsCloseInLaterFramesPaysOnce) {
  AdapterScene s;
  auto* manager = s.world.CreateObject("Manager")->AddComponent<game::ADManagerForThisGame>();
  manager->maxSDK = s.adapter;
  auto* gift = s.world.CreateObject("Gift")->AddComponent<CountingGift>();
  s.Frame();
  s.sdk->initialized.Emit();
  manager->rewardIndex = 0;
  // The reward already sets isADClosed too, so the frame that follows can pay. The close that
  // comes a frame later must then not pay a second time.
  s.sdk->rewarded.rewardReceived.Emit("YOUR_AD_UNIT_ID", {"reward", 1}, s.info);
  s.Frame();
  s.sdk->rewarded.hidden.Emit("YOUR_AD_UNIT_ID", s.info);
  s.Frames(3);
  EXPECT_EQ(gift->opened, 1);

  // The same two events within one frame.
  s.sdk->rewarded.rewardReceived.Emit("YOUR_AD_UNIT_ID", {"reward", 1}, s.info);
  s.sdk->rewarded.hidden.Emit("YOUR_AD_UNIT_ID", s.info);
  s.Frames(3);
  EXPECT_EQ(gift->opened, 2);
}

TEST(OrvMaxSDK, AnAdapterGoneWithItsSceneHearsNothingAndItsSuccessorLoadsOnce) {
  AdapterScene s;
  game::OrvMaxSDK* old = s.adapter;
  // The frame completes the removal before the handlers are counted. After it neither `old` nor
  // s.adapter may be used; the test goes on with `next`.
  s.world.Destroy(&old->Owner());
  s.Frame();
  EXPECT_EQ(s.sdk->initialized.HandlerCount(), 0u);
  EXPECT_EQ(s.sdk->rewarded.hidden.HandlerCount(), 0u);

  auto* next = s.world.CreateObject("Ads")->AddComponent<game::OrvMaxSDK>();
  s.Frame();
  s.sdk->initialized.Emit();
  EXPECT_EQ(s.sdk->interstitialLoads, 1);
  EXPECT_EQ(s.sdk->rewardedLoads, 1);
  // A handler left over from the first adapter would ask for a load of its own and make this 3.
  s.sdk->rewarded.hidden.Emit("YOUR_AD_UNIT_ID", s.info);
  EXPECT_EQ(s.sdk->rewardedLoads, 2) << "one close, one reload";
  EXPECT_TRUE(next->isADClosed);
}

TEST(OrvMaxSDK, ASceneReloadedWhileTheSdkStartsLoadsEachUnitOnceOnTheDesktopNetwork) {
  // A plain ServicesWorld keeps the desktop network, which starts and loads by itself as frames
  // run.
  ServicesWorld s;
  const std::string scene =
      R"({"name": "Ads", "objects": [{"name": "Ads", "components": [{"type": "OrvMaxSDK"}]}]})";
  coretest::LoadText(s.world, scene, "ads-a.json");
  s.Frame();
  // Capturing starts before the second scene is loaded, and the start is still under way then. If
  // both adapters heard it end, four loading lines would appear instead of two.
  engine::LogCapture log;
  coretest::LoadText(s.world, scene, "ads-b.json");  // the first adapter is gone
  s.Run(3);
  int loads = 0;
  for (const std::string& line : log.Lines())
    if (line.rfind("ads: loading ", 0) == 0) ++loads;
  EXPECT_EQ(loads, 2) << "one interstitial and one rewarded load";
  EXPECT_TRUE(s.world.FindFirst<game::OrvMaxSDK>()->isRewardReady());
}

}  // namespace
