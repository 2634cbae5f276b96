// Time stamps and offline gold: the stamp of the device clock on the local clock, its units,
// the record, the 20 units away that the offer needs (just below and at the limit), the
// doubled and plain payouts, the plain button shown later, and the offer after a cold start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "economy/OfflineGold.h"
#include "economy/TimeStamp.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/World.h"
#include "engine/store/StoreSystem.h"
#include "engine/ui/Text.h"

using engine::Object;
using game::OfflineGold;
using game::TimeStamp;
using Unit = TimeStamp::TimeUnit;

namespace {

// 2023-11-14 22:13:00 UTC, on a whole minute.
constexpr std::int64_t kTen = 1700000000 - 20;

// Runs the test with the local clock in `zone` (a POSIX TZ value), UTC by default.
struct LocalZone {
  explicit LocalZone(const char* zone = "UTC") { Set(zone); }
  ~LocalZone() { Set("UTC"); }
  static void Set(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
};

// The offline-gold object with its time stamp, the offer panel with the headline and the
// plain-amount button, in a world whose clock reads `clock`.
struct OfflineScene {
  explicit OfflineScene(std::int64_t clock, int earnGold = 50, Unit unit = Unit::MINUTE) {
    engine::DeviceClockOf(world).Set(clock);
    panel = world.CreateObject("OfflinePanel");
    panel->SetActive(false);
    headline = world.CreateObject("Headline", panel)->AddComponent<engine::Text>();
    plainButton = world.CreateObject("PlainButton", panel);
    Object* o = world.CreateObject("OfflineGold");
    stamp = o->AddComponent<TimeStamp>();
    stamp->unit = unit;
    offline = o->AddComponent<OfflineGold>();
    offline->timeStamp = stamp;
    offline->earnGold = earnGold;
    offline->offlineUI = panel;
    offline->goldText = headline;
    offline->originalGoldButton = plainButton;
  }
  // A frame that lasts no time, unless asked: the clock moves only as a test says.
  void Frame(float seconds = 0) { world.Frame(seconds); }
  // The game goes to the background, the clock runs on `seconds`, and it comes back.
  void Away(double seconds) {
    world.GetInput().ChangeFocus(false);
    Frame();
    world.GetInput().AdvanceClock(seconds);
    world.GetInput().ChangeFocus(true);
    Frame();
  }
  engine::Store& Store() { return engine::StoreOf(world); }
  std::int64_t Record() { return Store().GetInt(TimeStamp::kKey, -1); }
  std::int64_t Gold() { return Store().GetInt("Gold"); }
  bool Offered() { return panel->ActiveSelf(); }

  LocalZone utc;
  engine::World world;
  Object* panel = nullptr;
  engine::Text* headline = nullptr;
  Object* plainButton = nullptr;
  TimeStamp* stamp = nullptr;
  OfflineGold* offline = nullptr;
};

// ---------------------------------------------------------------- time stamps

TEST(TimeStamps, EachUnitIsAWholeNumberDivisionThatDropsTheRemainder) {
  engine::World world;
  auto* t = world.CreateObject("Clock")->AddComponent<TimeStamp>();
  struct Case {
    Unit unit;
    int stamp, inUnits;
  };
  const Case cases[] = {{Unit::SECOND, 1234567, 1234567},
                        {Unit::MINUTE, 119, 1},
                        {Unit::MINUTE, 120, 2},
                        {Unit::MINUTE, 0, 0},
                        {Unit::HOUR, 7199, 1},
                        {Unit::HOUR, 7200, 2},
                        {Unit::DAY, 86399, 0},
                        {Unit::DAY, 86400 * 3 + 5, 3},
                        {Unit::MINUTE, -61, -1},
                        {static_cast<Unit>(7), 86400, 0}};
  for (const Case& c : cases) {
    t->unit = c.unit;
    EXPECT_EQ(t->ExportToTimeStampUnit(c.stamp), c.inUnits)
        << "unit " << int(c.unit) << ", stamp " << c.stamp;
  }
  EXPECT_EQ(TimeStamp().unit, Unit::MINUTE) << "minutes by default";
}

TEST(TimeStamps, TheStampCountsWholeSecondsOfTheLocalClockSince1970) {
  LocalZone utc;
  engine::World world;
  engine::DeviceClockOf(world).Set(kTen);
  auto* t = world.CreateObject("Clock")->AddComponent<TimeStamp>();
  EXPECT_EQ(t->GetCurrentTimeStamp(), kTen);
  world.Frame(0.6f);
  EXPECT_EQ(t->GetCurrentTimeStamp(), kTen) << "the fraction of a second is dropped";
  world.Frame(0.6f);
  EXPECT_EQ(t->GetCurrentTimeStamp(), kTen + 1);
  EXPECT_EQ(t->GetCurrentTimeStampUnit(), (kTen + 1) / 60);

  // Central European time: one hour ahead of UTC in winter (as in January 1970), two in summer.
  LocalZone::Set("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(TimeStamp::StampOf(kTen), kTen) << "November: the offset of 1970";
  const std::int64_t july = 1689000000;
  EXPECT_EQ(TimeStamp::StampOf(july), july + 3600) << "summer time is an hour ahead";
}

TEST(TimeStamps, TheRecordIsMadeWhenFirstReadAndMovesOnlyWhenRecorded) {
  OfflineScene s(kTen);
  EXPECT_EQ(s.Record(), -1) << "nothing recorded before the first read";
  EXPECT_EQ(s.stamp->GetRecordTimeStamp(), kTen);
  EXPECT_EQ(s.Record(), kTen);
  s.world.GetInput().AdvanceClock(600);
  EXPECT_EQ(s.stamp->GetRecordTimeStamp(), kTen);
  EXPECT_EQ(s.stamp->GetRecordTimeStampUnit(), kTen / 60);
  s.stamp->Record();
  EXPECT_EQ(s.Record(), kTen + 600);
}

// ---------------------------------------------------------------- the offer

TEST(OfflineGold, TwentyMinutesAwayEarnTheOfferAndOneSecondLessEarnsNothing) {
  OfflineScene s(kTen);
  s.Frame();
  EXPECT_FALSE(s.Offered()) << "a first start finds no absence";
  EXPECT_EQ(s.Record(), kTen) << "and makes the record";

  s.Away(20 * 60 - 1);  // back 19:59 after leaving
  EXPECT_FALSE(s.Offered());
  EXPECT_EQ(s.offline->currentTimeStampUnit - s.offline->recordedTimeStampUnit, 19);
  EXPECT_EQ(s.Record(), kTen) << "the time of leaving, left as it was";

  s.world.GetInput().AdvanceClock(1);  // 20:00 after leaving
  s.world.GetInput().ChangeFocus(true);
  s.Frame();
  EXPECT_TRUE(s.Offered());
  EXPECT_EQ(s.headline->text, "100") << "the headline doubles the reward";
  EXPECT_EQ(s.Record(), kTen + 20 * 60) << "a check that passes moves the record";
  EXPECT_EQ(s.Gold(), 0) << "only a button pays";
}

TEST(OfflineGold, TheTestCountsUnitBoundariesCrossed) {
  // Leaving at 10:00:59 and coming back at 10:20:00 passes: 20 minute boundaries.
  OfflineScene s(kTen + 59);
  s.Frame();
  s.Away(19 * 60 + 1);
  EXPECT_TRUE(s.Offered());

  // In hours, twenty boundaries: 19 hours and 59 minutes are not enough.
  OfflineScene h(kTen - kTen % 3600, 50, Unit::HOUR);
  h.Frame();
  h.Away(19 * 3600 + 3599);
  EXPECT_FALSE(h.Offered());
  h.Away(1);
  EXPECT_FALSE(h.Offered()) << "the time of leaving moved on with the first return";
  h.Away(20 * 3600);
  EXPECT_TRUE(h.Offered());
}

TEST(OfflineGold, TheMainButtonPaysTwiceTheRewardThePlainButtonTheRewardAndAnOfferPaysOnce) {
  for (const bool doubled : {true, false}) {
    OfflineScene s(kTen);
    s.Store().SetInt("Gold", 300);
    s.Frame();
    s.Away(3600);
    ASSERT_TRUE(s.Offered());
    if (doubled)
      s.offline->Gain2XGold();
    else
      s.offline->GainOriginalGold();
    EXPECT_FALSE(s.Offered());
    EXPECT_EQ(s.Gold(), doubled ? 400 : 350);
    s.offline->Gain2XGold();
    s.offline->GainOriginalGold();
    EXPECT_EQ(s.Gold(), doubled ? 400 : 350) << "one offer, one payout";
  }
}

TEST(OfflineGold, ThePlainAmountButtonShowsOnceTheComponentHasRunTwoSeconds) {
  OfflineScene s(kTen);
  for (int i = 0; i < 9; ++i) {
    s.Frame(0.25f);
    EXPECT_FALSE(s.plainButton->ActiveSelf()) << "after " << 0.25 * (i + 1) << " s";
  }
  s.Frame(0.25f);
  EXPECT_TRUE(s.plainButton->ActiveSelf()) << "once 2 s are past";
}

TEST(OfflineGold, PlayingDoesNotCountAsAwayOnlyTheTimeSinceLeaving) {
  OfflineScene s(kTen);
  for (int i = 0; i < 40; ++i) s.Frame(60);  // forty minutes of play
  s.Away(5 * 60);
  EXPECT_FALSE(s.Offered());
}

TEST(OfflineGold, ANothingRewardOrAClockSetBackGivesNoPanel) {
  OfflineScene none(kTen, 0);
  none.Frame();
  none.Away(3600);
  EXPECT_FALSE(none.Offered());
  EXPECT_EQ(none.Record(), kTen + 3600) << "the check passed and moved the record";

  OfflineScene back(kTen);
  back.Frame();
  back.Away(-3600);
  EXPECT_FALSE(back.Offered());
}

TEST(OfflineGold, EndingTheSceneRecordsTheTimeOfLeaving) {
  OfflineScene s(kTen);
  s.Frame();
  s.world.GetInput().AdvanceClock(500);
  s.world.Destroy(&s.offline->Owner());
  s.Frame();
  EXPECT_EQ(s.Record(), kTen + 500);
}

TEST(OfflineGold, AGameStartedAgainAfterTwentyMinutesMakesTheOffer) {
  for (const auto& [away, offered] : {std::pair{19 * 60, false}, std::pair{20 * 60, true}}) {
    OfflineScene s(kTen + away);
    s.Store().SetInt(TimeStamp::kKey, kTen);  // recorded when the game was closed
    s.Frame();                                // the first frame of the new start
    EXPECT_EQ(s.Offered(), offered) << away / 60 << " minutes later";
    EXPECT_EQ(s.Record(), offered ? kTen + away : kTen);
  }
}

}  // namespace
