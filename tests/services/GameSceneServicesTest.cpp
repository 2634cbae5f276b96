// The platform services in the game scene itself: the stage's calls when it is created and
// started, and the ads, reminders and review running beside the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/services/Leaderboard.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/Notifications.h"
#include "engine/services/ReviewDialog.h"
#include "engine/store/StoreSystem.h"
#include "screens/UIManager.h"
#include "services/ADManagerForThisGame.h"
#include "services/LocalNotification.h"
#include "services/OrvFacebook.h"
#include "services/OrvGoogleReview.h"
#include "stage/StageManager.h"
#include "tests/services/ServicesTestKit.h"
#include "vehicle/vehicleController.h"

namespace {

using game::StageManager;
using State = game::vehicleController::State;
using engine::AdShowing;
using servicestest::EventWorld;

// Loads the real game scene into a world with desktop services and checks what reaches them:
// analytics and sign-in, ads, reminders, the review dialog and the trace. Load sets the saved
// level and the static score, then loads the scene, which brings a new stage and ad manager, while
// the store and the service hub belong to the world and carry on from run to run. Most tests then
// play to the result, where the game end asks for an ad or a review, and look at the hub, the log,
// the store or the trace.
const std::string kGameScene = std::string(DASHPILE_ASSETS_DIR) + "/scenes/GameScene.json";

struct GameWorld : EventWorld {
  explicit GameWorld(const std::string& events) : EventWorld(events) {}
  // The statics and the level must be set before the scene loads, because the stage reports both
  // to the analytics as it is created.
  void Load(int level, int score) {
    StageManager::isResetScore = false;
    StageManager::score = score;
    engine::StoreOf(world).SetInt("Level", level);
    world.LoadSceneFile(kGameScene);
  }
  // Looked up on each call, since a pointer kept from before a Load would belong to the previous
  // scene.
  StageManager* Stage() { return world.FindFirst<StageManager>(); }
  game::ADManagerForThisGame* Ads() { return world.FindFirst<game::ADManagerForThisGame>(); }
  AdShowing Showing() { return Hub().Ads().Showing(); }
  double Now() const { return world.GetTime().realtimeSinceStartup; }
  // A run that ends in a crash: the result opens once the car has been dead for 0.6 s, and
  // with it the game end and the interstitial request.
  void PlayToTheResult() {
    Frame();
    Stage()->BeginGame();
    Frame();
    // Sets the state directly, so no real collision is needed. The limit of 2 s is 40 frames of
    // 1/20 s, well past the 0.6 s delay.
    Stage()->playerCar->SetState(State::Dead);
    ASSERT_TRUE(RunUntil([&] { return world.FindFirst<game::UIManager>()->ResultOn(); }, 2));
  }
  void CloseTheAd() {
    // The close button does nothing until the ad's time is up; the extra 0.2 s is four frames of
    // margin.
    Run(engine::LocalAdNetwork::kInterstitialSeconds + 0.2);
    TapClose();
    Frame();
    ASSERT_EQ(Showing(), AdShowing::None);
  }
  // Counts lines equal to `line` as a whole, so a longer line that merely contains it is left out.
  int Count(const engine::LogCapture& log, const std::string& line) const {
    return static_cast<int>(std::count(log.Lines().begin(), log.Lines().end(), line));
  }
};

TEST(GameSceneServices, TheStageStartsTheLevelForTheAnalyticsWhenCreatedAndSignsInOnce) {
  GameWorld s("stage.jsonl");
  engine::LogCapture log;
  s.Load(3, 37);
  const auto& lines = log.Lines();
  const auto init = std::find(lines.begin(), lines.end(), "analytics: initialised");
  const auto start =
      std::find(lines.begin(), lines.end(), "analytics: progression Start Level3 37");
  ASSERT_NE(init, lines.end());
  ASSERT_NE(start, lines.end()) << "the level's start, with the score as it stood";
  // Compared before any more frames run, as further log lines could invalidate these iterators.
  EXPECT_LT(init, start) << "an event before the service was initialised";
  s.Run(1);
  EXPECT_TRUE(s.Hub().Scores().IsSignedIn());
  EXPECT_EQ(s.Count(log, "leaderboard: signing in the local user"), 1);
  const auto events = s.Events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0], (nlohmann::json{{"service", "analytics"},
                                       {"event", "progression"},
                                       {"status", "Start"},
                                       {"name", "Level3"},
                                       {"value", 37}}));

  // The next run is a fresh stage: its own start event, and no second sign-in.
  engine::LogCapture again;
  // The second capture starts empty, so the sign-in of the first run cannot spoil the count of 0
  // below.
  s.Load(4, 0);
  s.Run(1);
  EXPECT_TRUE(again.Contains("analytics: progression Start Level4 0"));
  EXPECT_EQ(s.Count(again, "leaderboard: signing in the local user"), 0);
  EXPECT_EQ(engine::TraceKeys().at("services")(s.world)["signedIn"], true);
}

TEST(GameSceneServices, TheAdsTheRemindersAndTheReviewRunInTheGame) {
  GameWorld s("game.jsonl");
  s.Load(1, 0);
  auto* manager = s.world.FindFirst<game::ADManagerForThisGame>();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->maxSDK && manager->admob && manager->audienceNetwork)
      << "the manager asks all three adapters";
  EXPECT_TRUE(manager->isADEnable);
  ASSERT_TRUE(s.RunUntil([&] { return manager->IsRewardAdEnable(); }, 5));
  const nlohmann::json ads = engine::TraceKeys().at("ads")(s.world);
  EXPECT_EQ(ads["rewardReady"], true);
  EXPECT_EQ(ads["interstitialReady"], true);
  EXPECT_EQ(ads["showing"], "none");

  EXPECT_NE(s.world.FindFirst<game::OrvFacebook>(), nullptr);
  ASSERT_NE(s.world.FindFirst<game::OrvGoogleReview>(), nullptr);
  // The countdown to the review starts at 4, which is why the fourth game end is the first to
  // prompt.
  EXPECT_EQ(engine::StoreOf(s.world).GetInt("GoogleRateDone"), 4);

  auto* reminders = s.world.FindFirst<game::LocalNotification>();
  ASSERT_NE(reminders, nullptr);
  // Without at least one reminder the size comparison below would hold as 0 == 0.
  ASSERT_GE(reminders->notifications.size(), 1u);
  // The finger hands this over once, at the start of the next frame. Losing focus schedules the
  // reminders; regaining it below must clear them.
  s.finger.next = [](engine::Input& in) { in.ChangeFocus(false); };
  s.Frame();
  EXPECT_EQ(s.Hub().Notices().Scheduled().size(), reminders->notifications.size());
  EXPECT_EQ(engine::TraceKeys().at("services")(s.world)["noticesScheduled"],
            reminders->notifications.size());
  s.finger.next = [](engine::Input& in) { in.ChangeFocus(true); };
  s.Frame();
  EXPECT_TRUE(s.Hub().Notices().Scheduled().empty());
}

TEST(GameSceneServices, InterstitialsAreSpacedFortySecondsApartWithinAStageButNotAcrossRuns) {
  GameWorld s("interstitials.jsonl");
  s.Load(1, 0);
  s.Frame();
  // One frame in, no ad has loaded yet. A request that shows nothing must leave this clock alone,
  // or it would hold back the first real ad for 40 s.
  const float clock = s.Stage()->exInterstitialime;
  s.Stage()->ShowInterstitial();
  EXPECT_EQ(s.Stage()->exInterstitialime, clock) << "nothing was ready, yet the clock moved";
  ASSERT_TRUE(s.RunUntil([&] { return s.Ads()->IsInterstitialReady(); }, 5));

  // The result of the stage's first run asks at once.
  s.PlayToTheResult();
  const double first = s.Now();
  EXPECT_EQ(s.Showing(), AdShowing::Interstitial);
  s.CloseTheAd();
  // With an ad loaded, the refusal at 39 s can only come from the spacing, not from an empty slot.
  ASSERT_TRUE(s.RunUntil([&] { return s.Ads()->IsInterstitialReady(); }, 5));
  ASSERT_TRUE(s.RunUntil([&] { return s.Now() > first + 39; }, 60));
  s.Stage()->ShowInterstitial();
  EXPECT_EQ(s.Showing(), AdShowing::None) << "a second request within 40 s of the first";
  // Frames last 0.05 s, so the two requests fall just after 39 s and 40.2 s, one on each side of
  // the 40 s limit.
  ASSERT_TRUE(s.RunUntil([&] { return s.Now() > first + 40.2; }, 5));
  s.Stage()->ShowInterstitial();
  EXPECT_EQ(s.Showing(), AdShowing::Interstitial);
  s.CloseTheAd();

  // The next run is a new stage: its result asks again though the last ad is seconds old.
  ASSERT_TRUE(s.RunUntil([&] { return s.Ads()->IsInterstitialReady(); }, 5));
  // The ad was awaited before this Load because the short run that follows reaches its result
  // within about a second.
  s.Load(1, 0);
  s.PlayToTheResult();
  EXPECT_EQ(s.Showing(), AdShowing::Interstitial);
}

TEST(GameSceneServices, GameEndsPromptTheReviewAtTheFourthAndTheFourteenthRun) {
  GameWorld s("review.jsonl");
  auto& dialog = dynamic_cast<engine::ReviewDialog&>(s.Hub().Review());
  std::vector<int> prompted;
  for (int run = 1; run <= 15; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    s.Load(1, 0);
    // Repeated for each run, because Load brings a new manager with ads switched on again.
    s.Ads()->isADEnable = false;  // no interstitial over the dialog
    // The dialog belongs to the hub and outlives the scenes, so its total is compared before and
    // after the run.
    const int shown = dialog.Shown();
    s.PlayToTheResult();
    s.Run(0.5);
    if (dialog.Shown() == shown) continue;
    prompted.push_back(run);
    EXPECT_TRUE(dialog.Showing());
    s.Tap(engine::ReviewDialog::ButtonRect(s.Screen(), 0).Center());  // "Not now"
    EXPECT_FALSE(dialog.Showing());
  }
  EXPECT_EQ(prompted, (std::vector<int>{4, 14}));
  EXPECT_EQ(engine::StoreOf(s.world).GetInt("GoogleRateShowCount"), 2);
  // The countdown goes 4, 3, 2, 1 and prompts at run 4, restarts at 10 and prompts at run 14, then
  // restarts at 20; run 15 takes it to 19.
  EXPECT_EQ(engine::StoreOf(s.world).GetInt("GoogleRateDone"), 19);
}

// While the review dialog or an ad covers the game, the trace offers only their buttons, where
// a tap meets them; the panels' buttons under them are out of reach.
TEST(GameSceneServices, UnderTheReviewDialogOrAnAdTheTraceListsOnlyTheirButtons) {
  GameWorld s("reach.jsonl");
  auto names = [&] {
    const nlohmann::json line = engine::TraceLine(s.world);
    std::vector<std::string> out;
    for (const auto& b : line["ui"]["buttons"]) out.push_back(b["name"]);
    return out;
  };
  // Answers the button's trace entry, or null JSON if the trace lists none by that name.
  auto button = [&](const std::string& name) {
    const nlohmann::json line = engine::TraceLine(s.world);
    for (const auto& b : line["ui"]["buttons"])
      if (b["name"] == name) return b;
    return nlohmann::json();
  };
  engine::StoreOf(s.world).SetInt("GoogleRateDone", 1);  // this game end prompts
  s.Load(1, 0);
  s.Ads()->isADEnable = false;
  s.PlayToTheResult();
  s.Run(0.5);
  auto& dialog = dynamic_cast<engine::ReviewDialog&>(s.Hub().Review());
  ASSERT_TRUE(dialog.Showing());
  // Compares the whole list in order, so a panel button still listed under the dialog would fail
  // it.
  EXPECT_EQ(names(),
            (std::vector<std::string>{"star1", "star2", "star3", "star4", "star5", "notNow"}));
  const nlohmann::json later = button("notNow");
  // Index 0 is the "Not now" button, although the trace lists it last, after the stars.
  const engine::UiRect rect = engine::ReviewDialog::ButtonRect(s.Screen(), 0);
  EXPECT_FLOAT_EQ(later["rect"]["minX"].get<float>(), rect.min.x);
  EXPECT_FLOAT_EQ(later["rect"]["maxY"].get<float>(), rect.max.y);
  EXPECT_TRUE(later["interactable"].get<bool>());
  // Taps the point the trace gives rather than the dialog's own rectangle, to prove that a reader
  // of the trace can act on it.
  s.Tap({later["x"].get<float>(), later["y"].get<float>()});
  EXPECT_FALSE(dialog.Showing()) << "a tap where the trace says closes it";
  s.Run(1.5);  // the result's buttons come a second after it
  const std::vector<std::string> result = names();
  EXPECT_EQ(std::count(result.begin(), result.end(), "notNow"), 0);
  EXPECT_FALSE(result.empty()) << "the result's buttons are in reach again";

  // An interstitial: its close button, greyed out until the ad may be closed.
  s.Load(1, 0);
  ASSERT_TRUE(s.RunUntil([&] { return s.Ads()->IsInterstitialReady(); }, 5));
  // The first Load only gave the ad time to arrive; this one starts the run on a fresh stage, with
  // a manager whose ads are on again.
  s.Load(1, 0);
  s.PlayToTheResult();
  ASSERT_EQ(s.Showing(), AdShowing::Interstitial);
  EXPECT_EQ(names(), std::vector<std::string>{"close"});
  EXPECT_FALSE(button("close")["interactable"].get<bool>());
  // The same button must turn interactable once the ad's time is up, and its traced point must
  // then close the ad.
  s.Run(engine::LocalAdNetwork::kInterstitialSeconds + 0.2);
  const nlohmann::json close = button("close");
  EXPECT_TRUE(close["interactable"].get<bool>());
  s.Tap({close["x"].get<float>(), close["y"].get<float>()});
  s.Frame();
  EXPECT_EQ(s.Showing(), AdShowing::None);
}

}  // namespace
