// The leaderboard and the notices kept in the save store's file, beside the store's own keys.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/services/LocalLeaderboard.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/StoreTables.h"
#include "engine/store/StoreSystem.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

// A world on a real store file, with its services made for it.
struct StoredWorld {
  engine::World world;
  // Order matters here: the store goes into the world first, because storePersistent is read back
  // from it, and the services are configured last from the finished settings.
  explicit StoredWorld(const std::filesystem::path& file, bool offline = false) {
    engine::StoreOf(world) = engine::Store::Open(file);
    engine::ServiceSettings settings;
    settings.store = file;
    settings.storePersistent = engine::StoreOf(world).HasPersistence();
    settings.offline = offline;
    engine::ConfigureServices(world, settings);
  }
  engine::ServiceHub& Hub() { return engine::ServicesOf(world); }
  // Advances the world in steps of 0.05 s, so Run(0.5) gives about ten frames. Only game time
  // moves; a test that depends on the wall clock has to move that itself.
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 0.05) world.Frame(0.05f);
  }
};

// The log and shared-memory files go too, since SQLite would otherwise find an earlier run's log
// beside the new database. Removing a file that isn't there is no error, so a first run passes
// through as well.
std::filesystem::path Fresh(const std::string& name) {
  const auto file = testsupport::TempDir() / name;
  std::filesystem::remove(file);
  std::filesystem::remove(file.string() + "-wal");
  std::filesystem::remove(file.string() + "-shm");
  return file;
}

TEST(LocalLeaderboard, SignsInTheLocalUserAndKeepsTheBestScoresInTheSaveStore) {
  const auto file = Fresh("board.db");
  {
    StoredWorld w(file);
    engine::StoreOf(w.world).SetInt("Gold", 250);
    engine::Leaderboard& board = w.Hub().Scores();
    std::vector<bool> answers;
    // Reported while nobody is signed in, so this callback has to answer false. Both answers land
    // in one vector, which checks their order as well as their values.
    board.ReportScore(10, "dashpilerank", [&](bool ok) { answers.push_back(ok); });
    board.SignIn([&](bool ok) { answers.push_back(ok); });
    EXPECT_FALSE(board.IsSignedIn()) << "signed in inside the call";
    w.Run(0.5);
    EXPECT_EQ(answers, (std::vector<bool>{false, true})) << "a report before sign-in fails";
    EXPECT_EQ(board.LocalUser().name, engine::LocalLeaderboard::AccountUser().name);
    // 1200 is reported twice on purpose: equal scores must stay separate entries. These four
    // answers and the two before them make the six expected below.
    for (long score : {300, 1200, 50, 1200})
      board.ReportScore(score, "dashpilerank", [&](bool ok) { answers.push_back(ok); });
    // Covers a report without a callback, and a higher score on another board that must not show
    // up among the best of dashpilerank.
    board.ReportScore(999999, "other", nullptr);
    w.Run(0.5);
    EXPECT_EQ(answers.size(), 6u);
  }
  // Another run of the game: the store's keys and the board are both there.
  engine::LogCapture log;
  // The capture above is already in place, so lines logged while the file is opened are caught
  // too.
  StoredWorld again(file);
  EXPECT_EQ(engine::StoreOf(again.world).GetInt("Gold"), 250);
  EXPECT_FALSE(log.Contains("moved it to")) << "the store took its own file for a stranger's";
  const auto best = again.Hub().Scores().BestScores("dashpilerank", 3);
  ASSERT_EQ(best.size(), 3u);
  EXPECT_EQ(best[0].score, 1200);
  EXPECT_EQ(best[1].score, 1200);
  // Equal scores come back with the earlier one first.
  EXPECT_LE(best[0].time, best[1].time);
  EXPECT_EQ(best[2].score, 300);
  EXPECT_GT(best[0].time, 1'700'000'000);
  // Asking for ten yields the four that exist: nothing is padded, the two 1200s are not merged,
  // and the score on the other board is not counted.
  EXPECT_EQ(again.Hub().Scores().BestScores("dashpilerank", 10).size(), 4u);
  EXPECT_FALSE(log.Contains("left out")) << "good rows were reported as bad";
}

TEST(LocalLeaderboard, OfflineSignInAndReportsFail) {
  StoredWorld w(Fresh("offline-board.db"), true);
  // Starts as true so that the check below passes only if the callback really ran and answered
  // false.
  bool signedIn = true;
  w.Hub().Scores().SignIn([&](bool ok) { signedIn = ok; });
  w.Run(0.5);
  EXPECT_FALSE(signedIn);
  EXPECT_FALSE(w.Hub().Scores().IsSignedIn());
}

TEST(LocalLeaderboard, RowsOfTheWrongKindAreLeftOutAndAStrangersTableIsNotWrittenInto) {
  // The temporary store on the next line is destroyed at the end of its statement, so the save
  // exists and is closed before SQLite opens it directly.
  const auto file = Fresh("odd-board.db");
  { engine::Store::Open(file).SetInt("x", 1); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // SQLite cannot turn 'lots' into a number, so it keeps it as text in the INTEGER column, which
  // makes ann's row bad and leaves bob's good. The notifications table has a single unrelated
  // column, so it shares only its name with the one the notices use.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE leaderboard(board TEXT NOT NULL, user TEXT NOT NULL, "
                         "score INTEGER NOT NULL, time INTEGER NOT NULL);"
                         "INSERT INTO leaderboard VALUES('dashpilerank', 'ann', 'lots', 5);"
                         "INSERT INTO leaderboard VALUES('dashpilerank', 'bob', 70, 6);"
                         "CREATE TABLE notifications(a TEXT);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  StoredWorld w(file);
  engine::LogCapture log;
  const auto best = w.Hub().Scores().BestScores("dashpilerank", 10);
  ASSERT_EQ(best.size(), 1u);
  EXPECT_EQ(best[0].user, "bob");
  EXPECT_TRUE(log.Contains("left out"));
  // The first use of the notices in this test, which is enough to bring out the log line about the
  // foreign table.
  w.Hub().Notices().CancelAll();
  EXPECT_TRUE(log.Contains("is not one of ours; kept in memory"));
}

class RecordingNotifier : public engine::DesktopNotifier {
 public:
  // Not owned. It has to be set before the first Show, which writes through it unchecked.
  std::vector<std::string>* shown;
  bool available = true;
  bool Show(const std::string& title, const std::string&, std::string& error) override {
    if (!available) {
      error = "no desktop session bus";
      return false;
    }
    shown->push_back(title);
    return true;
  }
};

TEST(StoreTables, CommitsOnTheStoresFileWithoutADiskSyncEach) {
  const auto file = Fresh("tables.db");
  engine::Store store = engine::Store::Open(file);
  ASSERT_TRUE(store.HasPersistence());
  // Opened while the store still has the same file open, so two users of one database are live at
  // once.
  engine::StoreTables tables("tables", file, true);
  ASSERT_TRUE(tables.Persistent());
  engine::SqliteStatement query;
  ASSERT_TRUE(tables.Prepare(query, "PRAGMA synchronous"));
  ASSERT_EQ(query.Step(), SQLITE_ROW);
  // In WAL mode, NORMAL leaves syncing to the checkpoints instead of doing it at each commit.
  EXPECT_EQ(query.ColumnInt(0), 1) << "synchronous=NORMAL";
  ASSERT_TRUE(tables.Prepare(query, "PRAGMA journal_mode"));
  ASSERT_EQ(query.Step(), SQLITE_ROW);
  EXPECT_EQ(query.ColumnText(0), "wal");
}

TEST(LocalNotifications, KeepsNoticesInTheStoreAndShowsThoseDueOnlyInTheBackground) {
  const auto file = Fresh("notices.db");
  engine::WallClockTime now = engine::WallClockTime(std::chrono::seconds(1'900'000'000));
  {
    StoredWorld w(file);
    engine::NotificationChannel channel;
    channel.id = "QuenloTX";
    w.Hub().Notices().RegisterChannel(channel);
    w.Hub().Notices().Send("soon", "a", now + 1h, "QuenloTX");
    w.Hub().Notices().Send("later", "b", now + 24h, "QuenloTX");
  }
  StoredWorld w(file);
  // The lambda holds now by reference, so changing the variable moves the hub's clock from here
  // on.
  w.Hub().SetWallClock([&] { return now; });
  std::vector<std::string> shown;
  auto& notices = dynamic_cast<engine::LocalNotifications&>(w.Hub().Notices());
  auto notifier = std::make_unique<RecordingNotifier>();
  notifier->shown = &shown;
  // Ownership moves to notices on the next line; this raw pointer is kept so the test can later
  // make the notifier fail.
  RecordingNotifier* desktop = notifier.get();
  notices.SetNotifier(std::move(notifier));
  ASSERT_EQ(notices.Scheduled().size(), 2u) << "the notices did not outlive the run";

  // Two hours on, "soon" (due after one) is due and "later" (due after 24) is not.
  now += 2h;
  w.Run(2);
  EXPECT_TRUE(shown.empty()) << "shown while the game is in the foreground";
  EXPECT_EQ(notices.DeliverDue(), 1) << "what is due when the game asks itself";
  ASSERT_EQ(shown, std::vector<std::string>{"soon"});
  shown.clear();
  // Already a minute overdue when sent, so it can be shown as soon as the focus is lost.
  notices.Send("soon", "a", now - 1min, "QuenloTX");
  w.world.GetInput().ChangeFocus(false);
  w.Run(2);
  EXPECT_EQ(shown, std::vector<std::string>{"soon"});
  EXPECT_EQ(notices.Scheduled().size(), 1u);

  // The clock now stands at 26 hours, past "later". A notice the desktop refuses is logged with
  // the notifier's error text and still leaves the schedule, so it is not tried again.
  desktop->available = false;
  now += 24h;
  engine::LogCapture log;
  w.Run(2);
  EXPECT_TRUE(
      log.Contains("notifications: due 'later': b (not shown on the desktop: no desktop "
                   "session bus)"));
  EXPECT_TRUE(notices.Scheduled().empty());
}

TEST(LocalNotifications, AChannelRegisteredAgainIsKeptOnce) {
  const auto file = Fresh("channels.db");
  {
    StoredWorld w(file);
    engine::NotificationChannel channel;
    channel.id = "QuenloTX";
    // Same id, new name: the second registration must replace the stored row, not add one or be
    // ignored.
    for (const char* name : {"first", "second"}) {
      channel.name = name;
      w.Hub().Notices().RegisterChannel(channel);
    }
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* rows = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM notification_channels", -1, &rows, nullptr),
            SQLITE_OK);
  std::vector<std::string> names;
  while (sqlite3_step(rows) == SQLITE_ROW)
    names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)));
  sqlite3_finalize(rows);
  sqlite3_close(db);
  EXPECT_EQ(names, std::vector<std::string>{"second"});
}

TEST(LocalNotifications, WithoutAStoreFileTheyLiveInMemory) {
  engine::World world;
  engine::Notifications& notices = engine::ServicesOf(world).Notices();
  engine::NotificationChannel channel;
  channel.id = "c";
  notices.RegisterChannel(channel);
  // The due time is the clock's epoch, long past, yet the notice stays scheduled because no frame
  // runs to deliver it.
  EXPECT_GT(notices.Send("t", "x", engine::WallClockTime(), "c"), 0);
  EXPECT_EQ(notices.Scheduled().size(), 1u);
}

}  // namespace
