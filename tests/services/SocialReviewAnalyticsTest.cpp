// The review prompt's schedule and dialog, the analytics events with their names and values,
// and the social wrapper.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/services/EventLog.h"
#include "engine/services/InAppReview.h"
#include "engine/services/Leaderboard.h"
#include "engine/services/ReviewDialog.h"
#include "engine/services/Social.h"
#include "engine/store/StoreSystem.h"
#include "services/ADManager.h"
#include "services/GameAnalytics.h"
#include "services/LocalNotification.h"
#include "services/OrvFacebook.h"
#include "services/OrvGoogleReview.h"
#include "tests/services/ServicesTestKit.h"
#include "tests/support/TempDir.h"

namespace {

using game::OrvGoogleReview;
using servicestest::EventWorld;
using servicestest::ServicesWorld;

// The stored number counts down by one per game end. When it runs out, the review prompts, raises
// the show count and stores ten times that count as the next wait. So the gaps are 4, 10, 20, 30
// and 40, which puts the prompts at 4, 14, 34, 64 and 104, and the fifth leaves 50.
TEST(ReviewSchedule, PromptsAtGameEnds4_14_34_64_104OnAFreshStore) {
  ServicesWorld s;
  auto* review = s.world.CreateObject("Review")->AddComponent<OrvGoogleReview>();
  s.Frame();
  EXPECT_EQ(engine::StoreOf(s.world).GetInt("GoogleRateDone"), 4);
  std::vector<int> prompts;
  for (int end = 1; end <= 104; ++end)
    if (review->ShowInAppReview()) prompts.push_back(end);
  EXPECT_EQ(prompts, (std::vector<int>{4, 14, 34, 64, 104}));
  EXPECT_EQ(engine::StoreOf(s.world).GetInt("GoogleRateShowCount"), 5);
  EXPECT_EQ(engine::StoreOf(s.world).GetInt("GoogleRateDone"), 50);
}

TEST(ReviewSchedule, OneGameEndLeftPromptsAndStoresTenTimesTheNewCount) {
  ServicesWorld s;
  // Written before the component is added, since its start stores 4 when it finds no count. With 1
  // left and 2 prompts shown, the next call prompts, makes the count 3 and stores 3 * 10 = 30.
  engine::StoreOf(s.world).SetInt("GoogleRateDone", 1);
  engine::StoreOf(s.world).SetInt("GoogleRateShowCount", 2);
  auto* review = s.world.CreateObject("Review")->AddComponent<OrvGoogleReview>();
  s.Frame();
  EXPECT_EQ(engine::StoreOf(s.world).GetInt("GoogleRateDone"), 1) << "an existing count is kept";
  EXPECT_TRUE(review->ShowInAppReview());
  EXPECT_EQ(engine::StoreOf(s.world).GetInt("GoogleRateShowCount"), 3);
  EXPECT_EQ(engine::StoreOf(s.world).GetInt("GoogleRateDone"), 30);
}

TEST(ReviewSchedule, APromptShowsTheRateDialogUntilThePlayerAnswers) {
  ServicesWorld s;
  engine::StoreOf(s.world).SetInt("GoogleRateDone", 1);
  auto* review = s.world.CreateObject("Review")->AddComponent<OrvGoogleReview>();
  s.Frame();
  ASSERT_TRUE(review->ShowInAppReview());
  auto& dialog = dynamic_cast<engine::ReviewDialog&>(s.Hub().Review());
  EXPECT_TRUE(review->Reviewing());
  // The request is answered some frames later, so Reviewing() already holds while the dialog may
  // not be up yet.
  ASSERT_TRUE(s.RunUntil([&] { return dialog.Showing(); }, 2));
  EXPECT_TRUE(s.world.GetInput().Covered());
  // Nobody touches the dialog for three seconds, which shows that it has no short timeout of its
  // own.
  s.Run(3);
  EXPECT_TRUE(review->Reviewing()) << "the prompt ended before the player answered";
  // A press that begins on one star and ends on another is no answer.
  const engine::Vec2 first = engine::ReviewDialog::ButtonRect(s.Screen(), 1).Center();
  s.finger.next = [first](engine::Input& in) { in.PressPointer(first); };
  s.Frame();
  // Runs inside the next Frame(), so capturing `s` by reference holds. The pointer moves and lets
  // go within one frame, and the release is over the second star while the press was on the first.
  s.finger.next = [&](engine::Input& in) {
    in.MovePointer(engine::ReviewDialog::ButtonRect(s.Screen(), 2).Center());
    in.ReleasePointer();
  };
  s.Frame();
  EXPECT_TRUE(dialog.Showing());
  // Press and release on the same star do count, and the rating is the number of that star.
  s.Tap(engine::ReviewDialog::ButtonRect(s.Screen(), 4).Center());
  s.Frame();
  EXPECT_FALSE(review->Reviewing());
  EXPECT_FALSE(dialog.Showing());
  EXPECT_EQ(dialog.LastRating(), 4);
  EXPECT_FALSE(s.world.GetInput().Covered());
}

TEST(ReviewSchedule, AFailedRequestEndsQuietlyAndTheScheduleHasMovedOn) {
  ServicesWorld s(engine::AdFill::Fill, true);
  engine::StoreOf(s.world).SetInt("GoogleRateDone", 1);
  auto* review = s.world.CreateObject("Review")->AddComponent<OrvGoogleReview>();
  s.Frame();
  // True says that a prompt was due, not that a dialog appeared. The count is advanced by this
  // call, before the request fails, so the store holds 1 * 10 = 10 afterwards and the prompt is
  // not repeated at the next game end.
  EXPECT_TRUE(review->ShowInAppReview());
  s.Run(2);
  EXPECT_FALSE(s.Hub().Review().Showing());
  EXPECT_FALSE(review->Reviewing());
  EXPECT_EQ(engine::StoreOf(s.world).GetInt("GoogleRateDone"), 10);
}

TEST(Analytics, ProgressionAndAdEventsCarryTheirNamesAndValues) {
  EventWorld s("analytics.jsonl");
  engine::LogCapture log;
  game::analytics::Initialize(s.world);
  // A second call must only log. The four events counted below are one start, two ends and one ad,
  // so neither call writes an event.
  game::analytics::Initialize(s.world);
  game::analytics::LevelStart(s.world, 7, 0);
  // Compares the whole log, so it has to stand before the later events add their lines.
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"analytics: initialised", "analytics: initialised already",
                                      "analytics: progression Start Level7 0"}));
  game::analytics::LevelEnd(s.world, true, 7, 1520);
  game::analytics::LevelEnd(s.world, false, 8, 42);
  game::analytics::AdShown(s.world, engine::AnalyticsAdType::Interstitial, "maxSDK");
  const auto events = s.Events();
  ASSERT_EQ(events.size(), 4u);
  // Compares the whole object, so an extra key would fail too. Events() has already taken out the
  // time, which differs from run to run.
  EXPECT_EQ(events[0], (nlohmann::json{{"service", "analytics"},
                                       {"event", "progression"},
                                       {"status", "Start"},
                                       {"name", "Level7"},
                                       {"value", 0}}));
  // The flag passed to LevelEnd picks the status, true for Complete and false for Fail; the
  // numbers after it become the level name and the value.
  EXPECT_EQ(events[1]["status"], "Complete");
  EXPECT_EQ(events[1]["value"], 1520);
  EXPECT_EQ(events[2]["status"], "Fail");
  EXPECT_EQ(events[2]["name"], "Level8");
  EXPECT_EQ(events[3], (nlohmann::json{{"service", "analytics"},
                                       {"event", "ad"},
                                       {"action", "Show"},
                                       {"adType", "Interstitial"},
                                       {"sdk", "maxSDK"},
                                       {"placement", "1"}}));
}

TEST(Analytics, TheAdManagerReportsEachAdItShows) {
  EventWorld s("ads.jsonl");
  engine::Object* ads = s.world.CreateObject("Ads");
  auto* sdk = ads->AddComponent<game::OrvMaxSDK>();
  auto* manager = ads->AddComponent<game::ADManager>();
  manager->maxSDK = sdk;
  // The network needs some frames to start and load. Both kinds must be ready first, or a request
  // below would show nothing and the event would be missing.
  ASSERT_TRUE(
      s.RunUntil([&] { return manager->IsRewardAdEnable() && manager->IsInterstitialReady(); }, 5));
  manager->RequestReward(2);
  s.Run(1);
  // Closes the first ad so that it is out of the way, and the frames after it let the close take
  // effect before the interstitial is asked for.
  s.TapClose();
  s.Frames(2);
  // The file is read straight after this call with no frame between, so the event has to be
  // written as the ad is shown and not when it ends.
  manager->ShowInterstitial();
  const auto events = s.Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["adType"], "RewardedVideo");
  EXPECT_EQ(events[0]["sdk"], "maxSDK");
  EXPECT_EQ(events[0]["placement"], "1");
  EXPECT_EQ(events[1]["adType"], "Interstitial");
}

TEST(Analytics, OfflineEventsAreLoggedAndDropped) {
  EventWorld s("offline.jsonl", true);
  engine::LogCapture log;
  game::analytics::LevelStart(s.world, 1, 0);
  // EventWorld removed the old file, and a file that was never written reads as empty as well.
  EXPECT_TRUE(s.Events().empty());
  EXPECT_TRUE(log.Contains("analytics: progression Start Level1 0 (dropped: offline)"));
}

TEST(OrvFacebook, InitialisesActivatesTheAppAndLogsTheLoginStatus) {
  EventWorld s("social.jsonl");
  engine::LogCapture log;
  auto* social = s.world.CreateObject("Social")->AddComponent<game::OrvFacebook>();
  s.Run(1);
  // The wrapper asks for the login status by itself once the SDK has started. Nobody has logged in
  // at that point, so the first answer is a failure.
  EXPECT_TRUE(log.Contains("Failure: Access Token could not be retrieved")) << "no login yet";
  social->Login();
  s.Run(1);
  EXPECT_TRUE(log.Contains("public_profile"));
  // Succeeds because the Login above left an account to pick up; the same question failed before
  // it.
  social->ExpressLogin();
  s.Run(1);
  EXPECT_TRUE(log.Contains("Success: local-"));
  social->LogAchieveLevelEvent("3");
  social->LogLevelStartEvent("4");
  social->LogLevelFailedEvent("4");
  const auto events = s.Events();
  // The activation and the three level events. The two logins write nothing to the file.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0]["event"], "fb_mobile_activate_app");
  EXPECT_EQ(events[1], (nlohmann::json{{"service", "social"},
                                       {"event", "fb_mobile_level_achieved"},
                                       {"parameters", {{"fb_level", "3"}}}}));
  EXPECT_EQ(events[2]["event"], "LevelStart");
  EXPECT_EQ(events[3]["event"], "LevelFailed");

  // A second scene's wrapper only reports an activation.
  s.world.Destroy(&social->Owner());
  // The SDK outlives the first wrapper and is already initialised. No frame runs before the count,
  // so the activation has to be written within AddComponent.
  s.world.CreateObject("Social")->AddComponent<game::OrvFacebook>();
  EXPECT_EQ(s.Events().size(), 5u);
}

TEST(SocialSdk, SendsNothingBeforeItIsInitialisedAndLogsEveryCall) {
  EventWorld s("social-early.jsonl");
  engine::Social& sdk = s.Hub().GetSocial();
  engine::LogCapture log;
  // Both calls come before Init and are dropped, not queued: the file holds a single event at the
  // end, the one sent after the start.
  sdk.LogAppEvent("LevelStart", {{"fb_level", "1"}});
  sdk.ActivateApp();
  EXPECT_TRUE(s.Events().empty());
  EXPECT_TRUE(
      log.Contains("social: app event LevelStart fb_level=1 (not sent: the SDK is not "
                   "initialised)"));
  // Both callbacks may be null for a caller that does not wait for the answer.
  sdk.Init(nullptr, nullptr);
  s.Run(1);
  sdk.LogAppEvent("LevelStart", {{"fb_level", "2"}});
  EXPECT_TRUE(log.Contains("social: initialising"));
  // The exact last line, so the remark about not being sent must be gone once the SDK has started.
  EXPECT_EQ(log.Lines().back(), "social: app event LevelStart fb_level=2");
  ASSERT_EQ(s.Events().size(), 1u);
}

TEST(OrvFacebook, TheGameWaitsWhileTheLoginScreenCoversItAlsoDuringAPause) {
  ServicesWorld s;
  auto* social = s.world.CreateObject("Social")->AddComponent<game::OrvFacebook>();
  s.Run(1);
  social->Login();
  // Two frames are enough for the screen to come up, and it is still open when the scale is read.
  s.Frames(2);
  EXPECT_EQ(s.world.GetTime().timeScale, 0) << "hidden behind the login screen";
  s.Run(1);
  EXPECT_EQ(s.world.GetTime().timeScale, 1);
  // The screen leaves the scale at 1 even when it was 0 before the login, so the earlier value is
  // not restored. Run still ends during the pause because it measures real time, which timeScale
  // does not slow.
  s.world.GetTime().timeScale = 0;  // paused
  social->Login();
  s.Run(1);
  EXPECT_EQ(s.world.GetTime().timeScale, 1);
}

// The second argument takes the services offline, so the SDK cannot start. The line is counted,
// not just searched for, to catch a repeated report.
TEST(OrvFacebook, AFailedInitialisationIsLoggedOnce) {
  ServicesWorld s(engine::AdFill::Fill, true);
  engine::LogCapture log;
  auto* social = s.world.CreateObject("Social")->AddComponent<game::OrvFacebook>();
  s.Run(1);
  int said = 0;
  for (const std::string& line : log.Lines())
    said += line == "Failed to Initialize the Facebook SDK";
  EXPECT_EQ(said, 1);
  // The logins a scene's buttons call, with the SDK down.
  const engine::FieldListBase& fields = engine::TypeOf<game::OrvFacebook>().fields;
  // Looked up by name, the way a scene's button finds them. A missing method stops the test here,
  // before the null pointer would be used.
  ASSERT_NE(fields.FindMethod("Login"), nullptr);
  ASSERT_NE(fields.FindMethod("ExpressLogin"), nullptr);
  fields.FindMethod("Login")->call(*social);
  fields.FindMethod("ExpressLogin")->call(*social);
  s.Run(1);
  EXPECT_TRUE(log.Contains("User cancelled login"));
  EXPECT_TRUE(log.Contains("Error: the service is offline"));
}

TEST(OrvFacebook, AnswersForAWrapperThatWentWithItsSceneAreDropped) {
  ServicesWorld s;
  auto* social = s.world.CreateObject("Social")->AddComponent<game::OrvFacebook>();
  // No frame has run, so the answer to the start is still on its way when its receiver goes.
  // Without the wrapper in place, the status check must not log its failure.
  s.world.Destroy(&social->Owner());
  engine::LogCapture log;
  s.Run(1);
  EXPECT_FALSE(log.Contains("Failure: Access Token could not be retrieved"));
}

TEST(ServicesTrace, SaysWhoIsSignedInWhatIsScheduledAndWhetherTheReviewIsUp) {
  ServicesWorld s;
  const auto& describe = engine::TraceKeys().at("services");
  // A discarded value means that the trace has nothing to say about services; adding the
  // components below is enough to make it report.
  EXPECT_TRUE(describe(s.world).is_discarded()) << "no service components, nobody signed in";
  auto* reminders = s.world.CreateObject("N")->AddComponent<game::LocalNotification>();
  for (int h : {1, 2}) {
    auto* notice =
        s.world.CreateObject("T", &reminders->Owner())->AddComponent<game::LocalNotice>();
    notice->hours = h;
    reminders->notifications.push_back(notice);
  }
  auto* review = s.world.CreateObject("R")->AddComponent<OrvGoogleReview>();
  s.Frame();
  EXPECT_EQ(describe(s.world),
            (nlohmann::json{{"signedIn", false}, {"noticesScheduled", 0}, {"reviewShown", false}}));
  s.Hub().Scores().SignIn(nullptr);
  // The notices are scheduled when the game loses focus, not when they are set up, which is why
  // the count was 0 before. The change is delivered in the first frame of the Run below.
  s.finger.next = [](engine::Input& in) { in.ChangeFocus(false); };
  // Set after the start, which had stored 4. The count is read at each call, so the next game end
  // prompts.
  engine::StoreOf(s.world).SetInt("GoogleRateDone", 1);
  review->ShowInAppReview();
  s.Run(1);
  EXPECT_EQ(describe(s.world),
            (nlohmann::json{{"signedIn", true}, {"noticesScheduled", 2}, {"reviewShown", true}}));
}

TEST(SdkKey, NeverAppearsInTheLogTheEventLogOrTheTrace) {
  const std::filesystem::path conf = testsupport::TempDir() / "key-services.conf";
  // Three lines that each carry the key: a good one, one without the equals sign and one with an
  // unknown name. A report that quoted a rejected line would give the key away. The temporary
  // stream closes at the end of the statement, so the file is complete before it is read.
  std::ofstream(conf) << "ads.sdkKey = " << servicestest::kSdkKey << "\n"
                      << "ads.sdkKey " << servicestest::kSdkKey << "\n"  // a bad line
                      << "ads.nonsense = " << servicestest::kSdkKey << "\n";
  engine::LogCapture log;
  const engine::AdInstallation installation =
      engine::ReadAdInstallation(conf, [](const char*) -> const char* { return nullptr; });
  ASSERT_EQ(installation.sdkKey, servicestest::kSdkKey);

  EventWorld s("key.jsonl");
  engine::Object* ads = s.world.CreateObject("Ads");
  auto* sdk = ads->AddComponent<game::OrvMaxSDK>();
  auto* manager = ads->AddComponent<game::ADManager>();
  manager->maxSDK = sdk;
  std::string trace;
  // Like Run, but it also collects the trace line after each frame, so that a key showing up for a
  // single frame is found too.
  auto frames = [&](double seconds) {
    const double end = s.world.GetTime().realtimeSinceStartup + seconds;
    while (s.world.GetTime().realtimeSinceStartup < end) {
      s.Frame();
      trace += engine::TraceLine(s.world).dump() + "\n";
    }
  };
  frames(3);
  manager->RequestReward(0);
  // Waits out the full length of the rewarded ad plus a second, so that the close comes after a
  // complete viewing and the trace covers the whole show.
  frames(engine::LocalAdNetwork::kRewardedSeconds + 1);
  s.TapClose();
  frames(2);
  manager->ShowInterstitial();
  frames(1);

  // The searches below would also pass on an empty log. These two lines make sure that the key was
  // really set and that the bad line was really reported while the log was captured.
  ASSERT_TRUE(log.Contains("ads: SDK key set"));
  ASSERT_TRUE(log.Contains("line 2") || log.Contains(":2:")) << "the bad line was not reported";
  for (const std::string& line : log.Lines())
    EXPECT_EQ(line.find(servicestest::kSdkKey), std::string::npos) << line;
  std::ifstream in(s.file);
  const std::string events((std::istreambuf_iterator<char>(in)), {});
  // An empty file would pass the search for the key as well, so there must be events in it first.
  EXPECT_FALSE(events.empty());
  EXPECT_EQ(events.find(servicestest::kSdkKey), std::string::npos);
  EXPECT_EQ(trace.find(servicestest::kSdkKey), std::string::npos);
}

}  // namespace
