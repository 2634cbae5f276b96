// The ad manager and its reward router over the desktop ad network: which screen a reward
// pays, that it pays once, that a video closed early pays nothing, and the designer switch.
#include <gtest/gtest.h>

#include <array>
#include <tuple>

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "services/ADManagerForThisGame.h"
#include "services/LocalNotification.h"
#include "services/RewardPayouts.h"
#include "tests/engine/core/SceneText.h"
#include "tests/services/ServicesTestKit.h"

namespace {

using game::ADManagerForThisGame;
using servicestest::ServicesWorld;

// Inherits both the component base and the payout interface, so it can sit on a scene object and
// still be called as a payer. It counts calls instead of keeping a flag, so a reward paid twice
// shows up as 2.
class FakeGiftScreen : public engine::Component, public game::GiftPayout {
 public:
  int opened = 0;
  void WinNewCar() override { ++opened; }
};
class FakePrizePanel : public engine::Component, public game::PrizePayout {
 public:
  int unlocked = 0;
  void SuccessUnlock() override { ++unlocked; }
};
class FakeCoinCasino : public engine::Component, public game::CoinPayout {
 public:
  int earned = 0;
  void EarnCoin() override { ++earned; }
};
class FakeUpgrades : public engine::Component, public game::UpgradePayout {
 public:
  // Keeps the indices in the order they arrive, which shows both how often an upgrade was paid and
  // which one. Reward types 3, 4 and 5 arrive here as 0, 1 and 2.
  std::vector<int> raised;
  void LevelUpWithAD(int index) override { raised.push_back(index); }
};
// Sees the flags as the per-frame collection hands them over.
class FlagProbe : public game::ADManager {
 public:
  std::vector<std::array<bool, 3>> seen;  // closed, success, failed
  // Replaces the payout step, so nothing is paid. A row is added per call, also when no flag is
  // set, which lets a test match rows to frames.
  void ProcessThisGamesReward() override {
    seen.push_back({isAdClosed, isRewardSuccess, isRewardFailed});
  }
};
DASHPILE_COMPONENT(FlagProbe)
DASHPILE_COMPONENT(FakeGiftScreen)
DASHPILE_COMPONENT(FakePrizePanel)
DASHPILE_COMPONENT(FakeCoinCasino)
DASHPILE_COMPONENT(FakeUpgrades)

struct AdScene : ServicesWorld {
  // These point into the world and own nothing. The SDK stays null when the scene is built without
  // it, and the four payers stay null when built without payers.
  game::OrvMaxSDK* sdk = nullptr;
  game::NewAdmob* admob = nullptr;
  game::OrvAudienceNetwork* audience = nullptr;
  ADManagerForThisGame* manager = nullptr;
  FakeGiftScreen* gift = nullptr;
  FakePrizePanel* prize = nullptr;
  FakeCoinCasino* coins = nullptr;
  FakeUpgrades* upgrades = nullptr;
  engine::Object* giftButton = nullptr;

  // Builds the ads object with its adapters and manager, the gift button and, on request, the four
  // payers. Pass false first to leave the manager with the placeholder adapters alone, or false
  // second to test a reward that finds no screen.
  explicit AdScene(bool withMaxSdk = true, bool withPayers = true) {
    engine::Object* ads = world.CreateObject("Ads");
    if (withMaxSdk) sdk = ads->AddComponent<game::OrvMaxSDK>();
    admob = ads->AddComponent<game::NewAdmob>();
    audience = ads->AddComponent<game::OrvAudienceNetwork>();
    manager = ads->AddComponent<ADManagerForThisGame>();
    // Assigned even when null, which is how the tests of the placeholders get a manager with no
    // mediation SDK.
    manager->maxSDK = sdk;
    manager->admob = admob;
    manager->audienceNetwork = audience;
    giftButton = world.CreateObject("FreeGiftButton");
    manager->freeWinGiftButton = giftButton;
    if (withPayers) {
      // The gift screen is a switched-off panel until it is opened; it still pays.
      engine::Object* giftPanel = world.CreateObject("Gift");
      gift = giftPanel->AddComponent<FakeGiftScreen>();
      giftPanel->SetActive(false);
      prize = world.CreateObject("Prize")->AddComponent<FakePrizePanel>();
      coins = world.CreateObject("Coins")->AddComponent<FakeCoinCasino>();
      upgrades = world.CreateObject("Upgrades")->AddComponent<FakeUpgrades>();
    }
    // One frame runs start-up here, so a test body begins with components that have already
    // started. Anything that has to be in place before start-up cannot be set from the test.
    Frame();
  }
  // Hands back whether a video became ready before the limit of 5 ran out. Callers assert on it,
  // because a request made with no video loaded does nothing and would blur what follows.
  bool WaitForRewardedAd() {
    return RunUntil([&] { return manager->IsRewardAdEnable(); }, 5);
  }
  // A snapshot of what was paid. The defaulted comparison covers all five members, so matching one
  // expected payment also proves that no other screen was paid.
  struct Paid {
    int gift, prize, coins;
    std::vector<int> upgrades;
    bool buttonShown;
    bool operator==(const Paid&) const = default;
  };
  // Needs a scene built with payers, since it reads through their pointers without a check.
  Paid WhatWasPaid() const {
    return {gift->opened, prize->unlocked, coins->earned, upgrades->raised,
            giftButton->ActiveSelf()};
  }
};

TEST(RewardRouting, EachTypePaysItsOwnScreenOnceAndAnIndexOutsidePaysNothing) {
  struct Case {
    int type;
    AdScene::Paid paid;
  };
  // Each row holds the type, then gift, prize, coins, upgrades and whether the button is still
  // shown. Type 4 expects {0, 0, 0, {1}, true}: upgrade index 4 - 3 = 1 and the button untouched.
  // Type 0 is the one that hides the button, and 6 and -1 lie just outside the range.
  const Case cases[] = {
      {0, {1, 0, 0, {}, false}}, {1, {0, 1, 0, {}, true}},  {2, {0, 0, 1, {}, true}},
      {3, {0, 0, 0, {0}, true}}, {4, {0, 0, 0, {1}, true}}, {5, {0, 0, 0, {2}, true}},
      {6, {0, 0, 0, {}, true}},  {-1, {0, 0, 0, {}, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("reward type " + std::to_string(c.type));
    // A fresh scene per case starts the counters at zero and the button shown, so no case depends
    // on the one before it.
    AdScene s;
    s.manager->isADEnable = false;  // granted without a video
    engine::LogCapture log;
    s.manager->RequestReward(c.type);
    EXPECT_EQ(s.manager->rewardIndex, c.type);
    // The request must not pay by itself. Payment comes with the next frame, so code that reads a
    // counter straight after the request still sees the old value.
    EXPECT_EQ(s.WhatWasPaid(), (AdScene::Paid{0, 0, 0, {}, true})) << "paid inside the request";
    s.Frame();
    EXPECT_EQ(s.WhatWasPaid(), c.paid);
    // The type is kept as requested even when it is out of range: -1 and 6 come back unchanged and
    // are not clamped.
    EXPECT_EQ(static_cast<int>(s.manager->CurrentRewardType()), c.type);
    // A grant that was not cleared after paying would pay again in one of these extra frames.
    s.Frames(5);
    EXPECT_EQ(s.WhatWasPaid(), c.paid) << "paid more than once";
    // The log line has to appear for 6 and -1 and has to be absent for 0 to 5, so the comparison
    // checks both directions.
    EXPECT_EQ(log.Contains("is no reward of this game"), c.type < 0 || c.type > 5);
  }
}

TEST(RewardRouting, TheButtonsWiredRequestsAskForTheGiftThePrizeAndTheBonusCoins) {
  struct Case {
    const char* method;
    int type;
    AdScene::Paid paid;
  };
  const Case cases[] = {{"RequestOpenGift", 0, {1, 0, 0, {}, false}},
                        {"RequestUnlockPrize", 1, {0, 1, 0, {}, true}},
                        {"RequestBonusCoin", 2, {0, 0, 1, {}, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    AdScene s;
    s.manager->isADEnable = false;
    // Looks the method up by its name in the type's reflection data, as a button wired in a scene
    // does. Renaming one of these methods, or dropping it from that data, breaks the wiring
    // without a compile error.
    const engine::MethodInfo* wired =
        engine::TypeOf<ADManagerForThisGame>().fields.FindMethod(c.method);
    ASSERT_NE(wired, nullptr) << "a scene button cannot call it";
    // The call passes nothing but the manager, so each wired method has to supply its own reward
    // index.
    wired->call(*s.manager);
    EXPECT_EQ(s.manager->rewardIndex, c.type);
    s.Frame();
    EXPECT_EQ(s.WhatWasPaid(), c.paid);
  }
}

TEST(RewardRouting, RewardTypesAreNamedAndAnIndexOutsideIsNone) {
  const char* names[] = {"OPEN_GIFT", "UNLOCK_CLEAR_PRIZE", "BONUS_COIN",
                         "UPGRADE1",  "UPGRADE2",           "UPGRADE3"};
  // The position in the array is the reward number, so reordering the reward types changes what a
  // stored index means and fails here.
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(ADManagerForThisGame::RewardTypeName(i), names[i]);
  // 6 is the first index past the end and -1 the last one before the start. Both must give a
  // printable name, not a null pointer or a read outside the table.
  for (int i : {-1, 6, 7, 1000}) EXPECT_STREQ(ADManagerForThisGame::RewardTypeName(i), "none");
}

TEST(RewardRouting, AMissingScreenIsLoggedAndTheRewardIsNotPaidElsewhere) {
  // Built without payers, so the snapshot helper cannot be used here and the button and the time
  // scale are checked directly.
  AdScene s(true, false);
  s.manager->isADEnable = false;
  engine::LogCapture log;
  s.manager->RequestReward(0);
  s.Frame();
  EXPECT_TRUE(log.Contains("ads: reward OPEN_GIFT earned, but the scene has no gift screen"));
  EXPECT_TRUE(s.giftButton->ActiveSelf()) << "the button stays for a gift that was not opened";
  // A reward that finds no screen must still leave the game running at normal speed.
  EXPECT_EQ(s.world.GetTime().timeScale, 1);
}

TEST(RewardRouting, ClosedAndSuccessInOneFramePayOnceAndAFlagWithoutItsPartnerIsLost) {
  AdScene s;
  // Stops time by hand, as a video on show would, so the check for 1 below proves that the
  // collected flags restored it.
  s.world.GetTime().timeScale = 0;
  s.manager->rewardIndex = 2;
  // Raises the flags on the adapter directly, with no video playing, because that fixes exactly
  // which frame each flag arrives in.
  s.sdk->isADClosed = s.sdk->isRewardSuccess = true;
  s.Frame();
  EXPECT_EQ(s.coins->earned, 1);
  EXPECT_EQ(s.world.GetTime().timeScale, 1);
  EXPECT_FALSE(s.sdk->isADClosed || s.sdk->isRewardSuccess) << "collected flags are cleared";
  s.Frames(3);
  EXPECT_EQ(s.coins->earned, 1);

  // A reward flag alone is consumed in its frame; the close that follows pays nothing.
  s.sdk->isRewardSuccess = true;
  s.Frame();
  // The reward index is still 2, so a success flag remembered from the frame before would raise
  // the coins to 2.
  s.sdk->isADClosed = true;
  s.sdk->isRewardFailed = true;
  s.Frame();
  EXPECT_EQ(s.coins->earned, 1);
}

TEST(RewardRouting, ARewardedVideoWatchedToTheEndPaysOnceThroughTheDesktopAdNetwork) {
  AdScene s;
  ASSERT_TRUE(s.WaitForRewardedAd());
  // Type 5 is the last upgrade, so the payment expected below is index 2.
  s.manager->RequestReward(5);
  EXPECT_EQ(s.Hub().Ads().Showing(), engine::AdShowing::Rewarded);
  EXPECT_EQ(s.world.GetTime().timeScale, 0) << "the game waits behind the video";
  // Stops one second before the end of the video. Its clock has to keep running although the
  // game's time scale is 0.
  s.Run(engine::LocalAdNetwork::kRewardedSeconds - 1);
  EXPECT_TRUE(s.upgrades->raised.empty()) << "paid before the end of the video";
  // Two more seconds take the video past its end. The wait ends on the payment itself, before the
  // close is tapped, so the reward does not depend on the player closing the ad.
  ASSERT_TRUE(s.RunUntil([&] { return !s.upgrades->raised.empty(); }, 2));
  EXPECT_EQ(s.upgrades->raised, std::vector<int>{2});
  // Time comes back with the reward and not with the later close.
  EXPECT_EQ(s.world.GetTime().timeScale, 1);
  s.TapClose();
  // Gives the closed flag time to be collected. It arrives without a success flag and so must pay
  // nothing.
  s.Frames(3);
  EXPECT_EQ(s.Hub().Ads().Showing(), engine::AdShowing::None);
  EXPECT_EQ(s.upgrades->raised, std::vector<int>{2}) << "the close after the reward paid again";
  EXPECT_TRUE(s.WaitForRewardedAd()) << "the next video loads after the close";
}

TEST(RewardRouting, AVideoClosedEarlyPaysNothingAndGivesTheTimeBack) {
  AdScene s;
  ASSERT_TRUE(s.WaitForRewardedAd());
  s.manager->RequestReward(0);
  s.Run(3);
  // Confirms that the video still holds the game before it is closed. Otherwise the later check
  // for 1 would prove nothing.
  ASSERT_EQ(s.world.GetTime().timeScale, 0);
  s.TapClose();
  s.Frames(3);
  EXPECT_EQ(s.Hub().Ads().Showing(), engine::AdShowing::None);
  EXPECT_EQ(s.world.GetTime().timeScale, 1);
  // Runs past the full length of a video, so a reward timer that survived the early close would
  // have fired by now.
  s.Run(engine::LocalAdNetwork::kRewardedSeconds + 2);
  EXPECT_EQ(s.gift->opened, 0) << "the reward of a video closed early was paid later";
  EXPECT_TRUE(s.giftButton->ActiveSelf());
}

TEST(RewardRouting, WithAdsSwitchedOffNothingIsShownAndRewardsComeAtOnce) {
  AdScene s;
  // An interstitial really is loaded before the switch is turned, so the refusal below comes from
  // the switch and not from an empty network.
  ASSERT_TRUE(s.RunUntil([&] { return s.sdk->isInterstitialReady(); }, 5));
  s.manager->isADEnable = false;
  EXPECT_FALSE(s.manager->IsInterstitialReady());
  s.manager->ShowInterstitial();
  s.manager->RequestReward(1);
  // Checked straight after both requests: neither the interstitial nor the rewarded video may come
  // up while the switch is off.
  EXPECT_EQ(s.Hub().Ads().Showing(), engine::AdShowing::None);
  s.Frame();
  EXPECT_EQ(s.prize->unlocked, 1);
  // The rewarded video's availability does not depend on the switch.
  EXPECT_TRUE(s.manager->IsRewardAdEnable());
}

TEST(RewardRouting, WithNoVideoLoadedARequestDoesNothing) {
  AdScene s(true);
  // The ad switch stays on in this test. A missing video is therefore not the same as ads switched
  // off, and the reward is not granted for free.
  s.Network().SetFill(engine::AdFill::NoFill);
  // Gives the loads time to come back empty before readiness is asked.
  s.Run(3);
  EXPECT_FALSE(s.manager->IsRewardAdEnable());
  EXPECT_FALSE(s.manager->CanGetRewardAD());
  engine::LogCapture log;
  s.manager->RequestReward(3);
  s.Frames(3);
  EXPECT_EQ(s.Hub().Ads().Showing(), engine::AdShowing::None);
  EXPECT_TRUE(s.upgrades->raised.empty());
  // The analytics line belongs to an ad that was really shown, so a request that found nothing
  // must leave no trace of one.
  EXPECT_FALSE(log.Contains("analytics: ad Show")) << "an ad that was not shown was reported";
}

TEST(Interstitials, AreShownOnceReadyAndTheirCloseGivesTheTimeBack) {
  AdScene s;
  // Nothing is loaded right after start-up, so callers have to ask for readiness first.
  EXPECT_FALSE(s.manager->IsInterstitialReady());
  ASSERT_TRUE(s.RunUntil([&] { return s.manager->IsInterstitialReady(); }, 5));
  s.manager->ShowInterstitial();
  EXPECT_EQ(s.Hub().Ads().Showing(), engine::AdShowing::Interstitial);
  // Waits half a second past the interstitial's length before tapping the close.
  s.Run(engine::LocalAdNetwork::kInterstitialSeconds + 0.5);
  s.TapClose();
  s.Frames(3);
  EXPECT_EQ(s.Hub().Ads().Showing(), engine::AdShowing::None);
  EXPECT_EQ(s.world.GetTime().timeScale, 1);
  // An interstitial also ends in a close, but no reward goes with it, so the counters stay at
  // zero.
  EXPECT_EQ(s.gift->opened + s.prize->unlocked + s.coins->earned, 0);
}

TEST(PlaceholderAdapters, NeverReportAnythingReadyAndNeverSetAFlag) {
  // Without the mediation SDK, whatever the manager reports can come from the two placeholder
  // adapters alone.
  AdScene s(false);
  s.Run(5);
  EXPECT_FALSE(s.admob->IsInterstitialReady());
  EXPECT_FALSE(s.admob->IsRewardVideoReady());
  EXPECT_FALSE(s.manager->IsRewardAdEnable());
  EXPECT_FALSE(s.manager->IsInterstitialReady());
  // Asks through the manager and then on the adapters directly, so that a show call made without a
  // readiness check is covered too.
  s.manager->RequestReward(0);
  s.manager->ShowInterstitial();
  s.admob->ShowRewardVideo();
  s.audience->ShowRewardedVideo();
  s.Run(15);
  EXPECT_EQ(s.Hub().Ads().Showing(), engine::AdShowing::None);
  EXPECT_FALSE(s.admob->isADClosed || s.admob->isRewardSuccess || s.admob->isRewardFailed);
  // This adapter spells its flag isAdClosed, while the other two use isADClosed.
  EXPECT_FALSE(s.audience->isAdClosed || s.audience->isRewardSuccess ||
               s.audience->isLoadedReward || s.audience->isLoadedinterstitial);
  EXPECT_EQ(s.gift->opened, 0);
}

TEST(PlaceholderAdapters, AnAudienceNetworkMarkedLoadedIsAskedFirstAndReportedByName) {
  AdScene s;
  ASSERT_TRUE(s.WaitForRewardedAd());
  // The mediation SDK is ready with both kinds of ad as well, so which adapter answers is decided
  // by the order of asking.
  ASSERT_TRUE(s.RunUntil([&] { return s.manager->IsInterstitialReady(); }, 5));
  s.audience->isLoadedReward = s.audience->isLoadedinterstitial = true;
  // Starts after the waiting, because the exact comparison below allows no other line, such as one
  // from loading an ad.
  engine::LogCapture log;
  s.manager->RequestReward(2);
  s.manager->ShowInterstitial();
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"analytics: ad Show RewardedVideo AudienceNetwork 1",
                                      "analytics: ad Show Interstitial AudienceNetwork 1"}));
  EXPECT_EQ(s.Hub().Ads().Showing(), engine::AdShowing::None)
      << "the mediation SDK showed one as well";
  // With the marks taken off, the next request falls through to the SDK, whose video is still
  // loaded because the first request never reached it.
  s.audience->isLoadedReward = s.audience->isLoadedinterstitial = false;
  EXPECT_TRUE(s.manager->IsRewardAdEnable());
  s.manager->RequestReward(2);
  EXPECT_EQ(log.Lines().back(), "analytics: ad Show RewardedVideo maxSDK 1");
}

TEST(PlaceholderAdapters, AnAudienceNetworkMarkedLoadedCountsAsReady) {
  AdScene s(false);
  EXPECT_FALSE(s.manager->IsRewardAdEnable() || s.manager->IsInterstitialReady());
  // Each mark answers its own question: a loaded reward makes the rewarded ad ready and leaves the
  // interstitial not ready.
  s.audience->isLoadedReward = true;
  EXPECT_TRUE(s.manager->IsRewardAdEnable());
  EXPECT_FALSE(s.manager->IsInterstitialReady());
  s.audience->isLoadedinterstitial = true;
  EXPECT_TRUE(s.manager->IsInterstitialReady());
  s.manager->isADEnable = false;
  // The switch overrules the adapter's mark, although the interstitial is still marked as loaded.
  EXPECT_FALSE(s.manager->IsInterstitialReady());
}

TEST(FlagCollection, EachAdaptersFlagsReachTheManagerForOneFrameInAdapterOrder) {
  servicestest::ServicesWorld s;
  engine::Object* ads = s.world.CreateObject("Ads");
  auto* admob = ads->AddComponent<game::NewAdmob>();
  auto* sdk = ads->AddComponent<game::OrvMaxSDK>();
  auto* audience = ads->AddComponent<game::OrvAudienceNetwork>();
  auto* probe = ads->AddComponent<FlagProbe>();
  probe->admob = admob;
  probe->maxSDK = sdk;
  probe->audienceNetwork = audience;
  s.Frame();
  // Drops the start-up rows, leaving one row for each of the four frames below.
  probe->seen.clear();
  admob->isRewardFailed = true;
  s.Frame();
  // Two flags of one adapter raised together must arrive in the same row. Closed and failed give
  // {true, false, true}.
  sdk->isRewardFailed = sdk->isADClosed = true;
  s.Frame();
  audience->isRewardSuccess = true;
  s.Frame();
  // No flag is raised before this frame, so its row must be all false. A flag reaches the manager
  // for one frame and does not linger.
  s.Frame();
  using Flags = std::array<bool, 3>;
  EXPECT_EQ(
      probe->seen,
      (std::vector<Flags>{
          {false, false, true}, {true, false, true}, {false, true, false}, {false, false, false}}));
  EXPECT_FALSE(admob->isRewardFailed || sdk->isRewardFailed || sdk->isADClosed ||
               audience->isRewardSuccess);
}

TEST(PlaceholderAdapters, TheirFlagsAreCollectedLikeAnyAdapters) {
  AdScene s(false);
  // Set by hand because no request is made. The index is not used up by a payment, so the second
  // pair of flags pays the prize again and the count goes from 1 to 2.
  s.manager->rewardIndex = 1;
  s.audience->isAdClosed = s.audience->isRewardSuccess = true;
  s.Frame();
  EXPECT_EQ(s.prize->unlocked, 1);
  EXPECT_FALSE(s.audience->isAdClosed || s.audience->isRewardSuccess);
  s.admob->isADClosed = s.admob->isRewardSuccess = true;
  s.Frame();
  EXPECT_EQ(s.prize->unlocked, 2);
  EXPECT_FALSE(s.admob->isADClosed || s.admob->isRewardSuccess);
}

TEST(Banner, IsOnlyMadeWhenAskedForAndShowsAtTheBottomOnceLoaded) {
  AdScene s;
  s.Run(3);
  EXPECT_FALSE(s.Network().BannerShown()) << "the start-up made a banner";
  engine::LogCapture log;
  s.sdk->InitializeBannerAds();
  EXPECT_TRUE(log.Contains("ads: banner YOUR_BANNER_AD_UNIT_ID at the bottom"));
  s.Run(1.5);
  EXPECT_TRUE(s.Network().BannerShown());
  // A second call must not attach its handlers again, or each later banner event would be handled
  // twice.
  s.sdk->InitializeBannerAds();
  EXPECT_EQ(s.Hub().Ads().banner.loaded.HandlerCount(), 1u) << "its events subscribed twice";
}

TEST(AdsTrace, DescribesReadinessTheAdOnShowAndThePendingReward) {
  AdScene s;
  ASSERT_TRUE(s.WaitForRewardedAd());
  ASSERT_TRUE(s.RunUntil([&] { return s.manager->IsInterstitialReady(); }, 5));
  const auto& describe = engine::TraceKeys().at("ads");
  // The description is a snapshot taken by value, so it has to be asked for again after the
  // request.
  nlohmann::json ads = describe(s.world);
  EXPECT_EQ(ads["interstitialReady"], true);
  EXPECT_EQ(ads["rewardReady"], true);
  EXPECT_EQ(ads["showing"], "none");
  s.manager->RequestReward(4);
  ads = describe(s.world);
  EXPECT_EQ(ads["showing"], "rewarded");
  EXPECT_EQ(ads["rewardIndex"], 4);
  // The one loaded video is now on the screen, so no other is ready until the next load.
  EXPECT_EQ(ads["rewardReady"], false);

  engine::World empty;
  EXPECT_TRUE(describe(empty).is_discarded()) << "a scene without ads has no ads key";
}

// What a designer sets on the service objects in a scene file reaches the components.
TEST(ServiceComponents, TakeTheirFieldsFromTheScene) {
  ServicesWorld s;
  // The values differ from the state the other tests start from, so a field that is not read from
  // the scene shows up. "." refers to the component's own object and "./N" to a child. "Button" is
  // declared after the object that names it, so references have to resolve once the objects exist.
  coretest::LoadText(s.world, R"({"name": "Fields", "objects": [
    {"name": "Ads", "components": [
      {"type": "OrvMaxSDK", "isRewardSuccess": true, "isRewardFailed": true, "isADClosed": true},
      {"type": "NewAdmob", "isRewardSuccess": true, "isRewardFailed": true, "isADClosed": true},
      {"type": "OrvAudienceNetwork", "isAdClosed": true, "isRewardSuccess": true,
       "isLoadedinterstitial": true, "isLoadedReward": true},
      {"type": "ADManagerForThisGame", "rewardIndex": 4, "admob": ".", "maxSDK": ".",
       "audienceNetwork": ".", "isADEnable": false, "freeWinGiftButton": "Button"}]},
    {"name": "Button"},
    {"name": "Notices", "components": [{"type": "LocalNotification", "notifications": ["./N"],
      "useRandomTime": true, "randomTimeInterval": 6, "randomTimeMax": 30}],
     "children": [{"name": "N", "components": [{"type": "LocalNotice", "hours": 1,
       "minutes": 2, "seconds": 3, "title": "T", "text": "X"}]}]}]})",
                     "service-fields.json");
  auto* sdk = s.world.FindFirst<game::OrvMaxSDK>();
  auto* admob = s.world.FindFirst<game::NewAdmob>();
  auto* audience = s.world.FindFirst<game::OrvAudienceNetwork>();
  auto* manager = s.world.FindFirst<ADManagerForThisGame>();
  // Stops here if a component was not created, since the checks below read through these pointers.
  ASSERT_TRUE(sdk && admob && audience && manager);
  EXPECT_TRUE(sdk->isRewardSuccess && sdk->isRewardFailed && sdk->isADClosed);
  EXPECT_TRUE(admob->isRewardSuccess && admob->isRewardFailed && admob->isADClosed);
  EXPECT_TRUE(audience->isAdClosed && audience->isRewardSuccess && audience->isLoadedinterstitial &&
              audience->isLoadedReward);
  EXPECT_EQ(manager->rewardIndex, 4);
  EXPECT_FALSE(manager->isADEnable);
  // A reference written as an object must end at the component of the wanted type on it. One "."
  // therefore serves three fields of different types.
  EXPECT_EQ(manager->maxSDK.Get(), sdk);
  EXPECT_EQ(manager->admob.Get(), admob);
  EXPECT_EQ(manager->audienceNetwork.Get(), audience);
  EXPECT_EQ(manager->freeWinGiftButton.Get(), s.world.Find("Button"));
  auto* reminders = s.world.FindFirst<game::LocalNotification>();
  ASSERT_NE(reminders, nullptr);
  EXPECT_TRUE(reminders->useRandomTime);
  EXPECT_EQ(reminders->randomTimeInterval, 6);
  EXPECT_EQ(reminders->randomTimeMax, 30);
  ASSERT_EQ(reminders->notifications.size(), 1u);
  const game::LocalNotice* notice = reminders->notifications[0].Get();
  EXPECT_EQ(
      std::make_tuple(notice->hours, notice->minutes, notice->seconds, notice->title, notice->text),
      std::make_tuple(1, 2, 3, std::string("T"), std::string("X")));
}

}  // namespace
