// Reminders: scheduled when the game loses the focus, all cancelled when it comes back and at
// start; the random ladder.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/services/Notifications.h"
#include "services/LocalNotification.h"
#include "tests/services/ServicesTestKit.h"

namespace {

using namespace std::chrono_literals;
using game::LocalNotice;
using game::LocalNotification;

// A fixed moment in place of the real clock, so fire times can be compared exactly.
const engine::WallClockTime kNow = engine::WallClockTime(std::chrono::seconds(1'800'000'000));

struct NoticeScene : servicestest::ServicesWorld {
  LocalNotification* reminders;

  // Runs no frame, unlike the scene of the ad tests. The component starts in the test's first
  // frame, so templates, options and the random seed can still be set before that.
  NoticeScene() {
    Hub().SetWallClock([] { return kNow; });
    engine::Object* root = world.CreateObject("Notifications");
    reminders = root->AddComponent<LocalNotification>();
  }
  // Makes the template a child of the reminders object and adds it to the list. The text is built
  // from the title, so a notice that mixed the words of two templates would be noticed.
  LocalNotice* AddTemplate(int h, int m, int s, const std::string& title) {
    engine::Object* o = world.CreateObject(title, &reminders->Owner());
    auto* n = o->AddComponent<LocalNotice>();
    n->hours = h;
    n->minutes = m;
    n->seconds = s;
    n->title = title;
    n->text = title + " text";
    reminders->notifications.push_back(n);
    return n;
  }
  // Queues the change of focus and runs the frame that delivers it, so the result can be read as
  // soon as this returns.
  void Focus(bool focused) {
    finger.next = [focused](engine::Input& in) { in.ChangeFocus(focused); };
    Frame();
  }
  std::vector<engine::ScheduledNotice> Scheduled() { return Hub().Notices().Scheduled(); }
};

TEST(LocalNotification, LosingTheFocusSchedulesEveryNoticeAndComingBackCancelsThemAll) {
  NoticeScene s;
  s.AddTemplate(1, 30, 0, "Gold");
  s.AddTemplate(24, 0, 5, "Cars");
  s.Frame();
  EXPECT_TRUE(s.Scheduled().empty());

  engine::LogCapture log;
  s.Focus(false);
  const auto scheduled = s.Scheduled();
  ASSERT_EQ(scheduled.size(), 2u);
  EXPECT_EQ(scheduled[0].title, "Gold");
  EXPECT_EQ(scheduled[0].text, "Gold text");
  EXPECT_EQ(scheduled[0].channel, "QuenloTX");
  // The template's hours, minutes and seconds are a delay from the moment the focus is lost, not a
  // time of day: 1, 30, 0 gives now plus 90 minutes.
  EXPECT_EQ(scheduled[0].fireTime, kNow + 1h + 30min);
  EXPECT_EQ(scheduled[1].fireTime, kNow + 24h + 5s);
  // The last notice is sent first.
  const auto first = std::find_if(log.Lines().begin(), log.Lines().end(), [](const std::string& l) {
    return l.rfind("notifications: scheduled", 0) == 0;
  });
  ASSERT_NE(first, log.Lines().end());
  EXPECT_NE(first->find("'Cars'"), std::string::npos);

  // Losing the focus again has to replace the earlier set. Adding to it would leave four notices.
  s.Focus(false);  // twice in a row: still one set
  EXPECT_EQ(s.Scheduled().size(), 2u);
  s.Focus(true);
  EXPECT_TRUE(s.Scheduled().empty());
}

TEST(LocalNotification, StartCancelsWhatAnEarlierRunLeftAndRegistersTheChannel) {
  NoticeScene s;
  engine::Notifications& service = s.Hub().Notices();
  engine::NotificationChannel channel;
  channel.id = "QuenloTX";
  service.RegisterChannel(channel);
  // Puts a notice straight into the service before the component has started. The channel has to
  // be registered first, because sending to an unknown one returns -1, as the last check shows.
  ASSERT_GT(service.Send("old", "left over", kNow + 1h, "QuenloTX"), 0);
  engine::LogCapture log;
  s.Frame();
  EXPECT_TRUE(s.Scheduled().empty());
  EXPECT_TRUE(log.Contains("notifications: channel 'QuenloTX' (QuenloTX)"));
  EXPECT_EQ(service.Send("x", "y", kNow + 1h, "Other"), -1) << "a channel never registered";
}

// Keeps what the component hands the device's service.
class RecordingNotifications : public engine::Notifications {
 public:
  std::vector<engine::NotificationChannel> channels;
  std::vector<engine::ScheduledNotice> sent;
  int cancels = 0;
  void RegisterChannel(const engine::NotificationChannel& c) override { channels.push_back(c); }
  void CancelAll() override {
    ++cancels;
    sent.clear();
  }
  int Send(const std::string& title, const std::string& text, engine::WallClockTime at,
           const std::string& channel) override {
    sent.push_back({static_cast<int>(sent.size()) + 1, channel, title, text, at});
    return static_cast<int>(sent.size());
  }
  std::vector<engine::ScheduledNotice> Scheduled() override { return sent; }
};

TEST(LocalNotification, RegistersItsChannelWithTheGamesOptions) {
  NoticeScene s;
  auto recording = std::make_unique<RecordingNotifications>();
  // Taken before the pointer is moved away. The hub owns the object from then on, and the
  // reference stays good while the hub keeps it.
  RecordingNotifications& device = *recording;
  s.Hub().SetNotifications(std::move(recording));
  // The recorder has to be in the hub before this first frame, because the channel is registered
  // at start.
  s.Frame();
  ASSERT_EQ(device.channels.size(), 1u);
  const engine::NotificationChannel& c = device.channels[0];
  EXPECT_EQ(c.id, "QuenloTX");
  EXPECT_EQ(c.name, "QuenloTX");
  EXPECT_EQ(c.description, "Generic notifications");
  EXPECT_EQ(c.importance, 3);
  EXPECT_FALSE(c.canBypassDnd || c.canShowBadge || c.enableLights || c.enableVibration);
  EXPECT_TRUE(c.vibrationPattern.empty());
  EXPECT_EQ(c.lockScreenVisibility, 0);
  EXPECT_EQ(device.cancels, 1) << "start cancels what is pending";
}

TEST(LocalNotification, ANoticeGoneFromTheSceneIsSkipped) {
  NoticeScene s;
  s.AddTemplate(1, 0, 0, "Kept");
  LocalNotice* gone = s.AddTemplate(2, 0, 0, "Gone");
  s.Frame();
  // Destroyed after the start, when the component already lists it. Scheduling therefore has to
  // check each entry and leave out one whose object is gone.
  s.world.Destroy(&gone->Owner());
  s.Frame();
  s.Focus(false);
  const auto scheduled = s.Scheduled();
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].title, "Kept");
}

TEST(LocalNotification, WithoutNoticesNothingIsScheduled) {
  NoticeScene s;
  s.Frame();
  s.Focus(false);
  EXPECT_TRUE(s.Scheduled().empty());
}

TEST(LocalNotification, TheRandomLadderStepsTwelveHoursUpTo120WithTheTemplatesWords) {
  NoticeScene s;
  // Seeded before the first frame, because the ladder draws its templates at start. A later seed
  // would not affect it.
  s.world.GetRandom().Seed(7);
  s.AddTemplate(5, 10, 20, "A");
  s.AddTemplate(9, 0, 0, "B");
  s.reminders->useRandomTime = true;
  s.Frame();
  // The two templates are replaced in the list by the ladder: 120 hours in steps of 12 give 10
  // entries.
  ASSERT_EQ(s.reminders->notifications.size(), 10u);
  std::set<std::string> titles;
  for (size_t i = 0; i < 10; ++i) {
    const LocalNotice* step = s.reminders->notifications[i].Get();
    EXPECT_EQ(step->hours, 12 * static_cast<int>(i + 1));
    EXPECT_EQ(step->Owner().Parent(), &s.reminders->Owner());
    // A step takes its hours from its place in the ladder but keeps the template's minutes and
    // seconds. A's 5:10:20 leaves 10 * 60 + 20 = 620 seconds, and B's 9:00:00 leaves 0.
    const int keptSeconds = step->title == "A" ? 10 * 60 + 20 : 0;
    EXPECT_EQ(step->minutes * 60 + step->seconds, keptSeconds) << step->title;
    EXPECT_EQ(step->text, step->title + " text");
    titles.insert(step->title);
  }
  EXPECT_EQ(titles, (std::set<std::string>{"A", "B"})) << "seed 7 draws both templates";

  s.Focus(false);
  const auto scheduled = s.Scheduled();
  ASSERT_EQ(scheduled.size(), 10u);
  EXPECT_GE(scheduled.front().fireTime, kNow + 12h);
  // The last step lies at 120 hours, plus at most the 10 minutes and 20 seconds that template A
  // adds.
  EXPECT_LE(scheduled.back().fireTime, kNow + 120h + 10min + 20s);
}

TEST(LocalNotification, ALadderWithNoTemplatesOrNoIntervalSchedulesNothingAndSaysSoOnce) {
  struct Case {
    bool withTemplate;
    int interval;
  };
  // The first case has nothing to draw from. The other two have a template but an interval of 0 or
  // below, which can never climb to the limit.
  for (const Case c : {Case{false, 12}, Case{true, 0}, Case{true, -6}}) {
    SCOPED_TRACE(std::to_string(c.withTemplate) + " " + std::to_string(c.interval));
    NoticeScene s;
    if (c.withTemplate) s.AddTemplate(1, 0, 0, "A");
    s.reminders->useRandomTime = true;
    s.reminders->randomTimeInterval = c.interval;
    engine::LogCapture log;
    s.Frame();
    s.Focus(false);
    EXPECT_TRUE(s.Scheduled().empty());
    int said = 0;
    for (const std::string& line : log.Lines())
      said += line.find("no reminder ladder") != std::string::npos;
    // The start and the loss of focus both run before the count, and the message may still appear
    // just once.
    EXPECT_EQ(said, 1);
  }
}

TEST(LocalNotification, ALadderShorterThanOneIntervalIsEmpty) {
  NoticeScene s;
  s.AddTemplate(1, 0, 0, "A");
  s.reminders->useRandomTime = true;
  s.reminders->randomTimeInterval = 50;
  s.reminders->randomTimeMax = 120;
  s.Frame();
  // The steps fall at 50 and 100 hours, and a third at 150 would pass the limit of 120. The single
  // template is replaced by these two.
  EXPECT_EQ(s.reminders->notifications.size(), 2u) << "120 / 50 steps";
}

TEST(LocalNotification, WithTheServicesOfflineNothingCanBeScheduled) {
  // The second argument takes the services offline while the ad network would still fill requests.
  servicestest::ServicesWorld s(engine::AdFill::Fill, true);
  auto* reminders = s.world.CreateObject("N")->AddComponent<LocalNotification>();
  auto* notice = s.world.CreateObject("T", &reminders->Owner())->AddComponent<LocalNotice>();
  // A valid delay in a filled list, so the empty schedule below can only come from the service
  // being offline.
  notice->hours = 1;
  reminders->notifications.push_back(notice);
  s.Frame();
  engine::LogCapture log;
  s.finger.next = [](engine::Input& in) { in.ChangeFocus(false); };
  s.Frame();
  EXPECT_TRUE(s.Hub().Notices().Scheduled().empty());
  EXPECT_TRUE(log.Contains("the service is unavailable"));
}

}  // namespace
