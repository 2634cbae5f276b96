/*
 * Stores channels and scheduled notices in two SQLite tables and delivers the notices that fall
 * due while the game is unfocused. A channel has to be registered before a notice can be scheduled
 * on it. Tick limits how often delivery runs; DeliverDue then walks the list from Scheduled() in
 * time order, showing a notice and deleting its row. Fire times are compared with the hub's wall
 * clock, whereas the spacing of the checks follows the time passed to Tick.
 */
#include "engine/services/LocalNotifications.h"

#include <sqlite3.h>

#include <ctime>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Notices have no id column: SQLite's rowid is the identifier that Send returns and DeliverDue
// deletes by.
const std::vector<TableSpec> kTables{
    {"notification_channels",
     {{"id", "TEXT"}, {"name", "TEXT"}, {"description", "TEXT"}, {"importance", "INTEGER"}}},
    {"notifications",
     {{"channel", "TEXT"}, {"title", "TEXT"}, {"body", "TEXT"}, {"fire_time", "INTEGER"}}}};

// Fractions of a second are dropped, so a notice set for 12:00:05.7 is stored as 12:00:05 and can
// fall due up to a second early.
std::int64_t ToSeconds(WallClock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// Used for the log line only; the stored time remains seconds since the epoch. The formatted text
// takes 19 characters and a terminator, well within the buffer.
std::string LocalText(WallClock::time_point t) {
  const std::time_t when = WallClock::to_time_t(t);
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace

LocalNotifications::LocalNotifications(ServiceHub& hub, bool offline)
    : hub_(hub), offline_(offline) {}

// Until a call comes through here tables_ is null, and Tick takes that as nothing to check, so the
// background check never opens the store by itself.
StoreTables& LocalNotifications::Tables() {
  if (!tables_) {
    const ServiceSettings& s = hub_.Settings();
    tables_ = std::make_unique<StoreTables>("notifications", s.store, s.storePersistent);
    tables_->EnsureTables(kTables);
  }
  return *tables_;
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  LogLine("notifications: channel '", channel.id, "' (", channel.name, ")");
  SqliteStatement upsert;
  // Deleting the old row first makes a repeated registration replace the channel instead of adding
  // a second row with the same id.
  if (!Tables().Prepare(upsert, "DELETE FROM notification_channels WHERE id = ?1")) return;
  upsert.BindText(1, channel.id);
  Tables().Run(upsert, "register the channel");
  SqliteStatement insert;
  if (!Tables().Prepare(insert,
                        "INSERT INTO notification_channels(id, name, description, importance) "
                        "VALUES(?1, ?2, ?3, ?4)"))
    return;
  insert.BindText(1, channel.id);
  insert.BindText(2, channel.name);
  insert.BindText(3, channel.description);
  insert.BindInt(4, channel.importance);
  Tables().Run(insert, "register the channel");
}

// A query that cannot be prepared or stepped reads as no such channel, which makes Send refuse the
// notice.
bool LocalNotifications::HasChannel(const std::string& id) {
  SqliteStatement find;
  if (!Tables().Prepare(find, "SELECT count(*) FROM notification_channels WHERE id = ?1"))
    return false;
  find.BindText(1, id);
  const bool found = find.Step() == SQLITE_ROW && find.ColumnInt(0) > 0;
  return found;
}

int LocalNotifications::Count() {
  SqliteStatement count;
  if (!Tables().Prepare(count, "SELECT count(*) FROM notifications")) return 0;
  const int n = count.Step() == SQLITE_ROW ? static_cast<int>(count.ColumnInt(0)) : 0;
  return n;
}

void LocalNotifications::CancelAll() {
  // Counted before the delete, since afterwards there is nothing left to count for the log.
  const int pending = Count();
  SqliteStatement remove;
  if (Tables().Prepare(remove, "DELETE FROM notifications"))
    Tables().Run(remove, "cancel the notices");
  LogLine("notifications: cancelled all (", pending, " pending)");
}

int LocalNotifications::Send(const std::string& title, const std::string& text,
                             WallClock::time_point fireTime, const std::string& channel) {
  if (offline_) {
    LogLine("notifications: cannot schedule '", title, "': the service is unavailable");
    return -1;
  }
  if (!HasChannel(channel)) {
    LogLine("notifications: cannot schedule '", title, "': no channel '", channel, "'");
    return -1;
  }
  SqliteStatement insert;
  if (!Tables().Prepare(insert,
                        "INSERT INTO notifications(channel, title, body, fire_time) "
                        "VALUES(?1, ?2, ?3, ?4)"))
    return -1;
  insert.BindText(1, channel);
  insert.BindText(2, title);
  insert.BindText(3, text);
  insert.BindInt(4, ToSeconds(fireTime));
  if (!Tables().Run(insert, "schedule the notice")) return -1;
  // Has to be read right after the insert, before another insert on the same connection changes
  // it.
  const int id = static_cast<int>(Tables().LastInsertId());
  LogLine("notifications: scheduled '", title, "' for ", LocalText(fireTime));
  return id;
}

// The order by fire time is a rule DeliverDue relies on to stop early; rowid settles equal times
// in a fixed order.
std::vector<ScheduledNotice> LocalNotifications::Scheduled() {
  std::vector<ScheduledNotice> out;
  SqliteStatement rows;
  if (!Tables().Prepare(rows,
                        "SELECT rowid, channel, title, body, fire_time FROM notifications "
                        "ORDER BY fire_time, rowid"))
    return out;
  while (rows.Step() == SQLITE_ROW) {
    if (rows.ColumnType(4) != SQLITE_INTEGER) continue;  // not a row we wrote
    ScheduledNotice n;
    n.id = static_cast<int>(rows.ColumnInt(0));
    n.channel = rows.ColumnText(1);
    n.title = rows.ColumnText(2);
    n.text = rows.ColumnText(3);
    n.fireTime = WallClock::time_point(std::chrono::seconds(rows.ColumnInt(4)));
    out.push_back(std::move(n));
  }
  return out;
}

int LocalNotifications::DeliverDue() {
  const WallClock::time_point now = hub_.WallNow();
  int shown = 0;
  // Scheduled() returns a separate list, so deleting rows inside the loop does not disturb it.
  // With fire times 100, 105 and 130 and a clock at 110, the first two are handled, the third ends
  // the loop and the result is 2.
  for (const ScheduledNotice& n : Scheduled()) {
    if (n.fireTime > now) break;
    std::string error;
    if (notifier_->Show(n.title, n.text, error))
      LogLine("notifications: shown '", n.title, "'");
    else
      LogLine("notifications: due '", n.title, "': ", n.text, " (not shown on the desktop: ", error,
              ")");
    // The row goes even when the desktop could not show the notice; otherwise the same notice
    // would be tried and logged again at each check.
    SqliteStatement remove;
    if (Tables().Prepare(remove, "DELETE FROM notifications WHERE rowid = ?1")) {
      remove.BindInt(1, n.id);
      Tables().Run(remove, "remove the notice shown");
    }
    ++shown;
  }
  return shown;
}

void LocalNotifications::Tick(Input& input, double now) {
  // Notices are for a player who is away; in the foreground the game cancels them anyway.
  if (input.Focused() || now < nextCheck_ || !tables_) return;
  nextCheck_ = now + kCheckSeconds;
  DeliverDue();
}

}  // namespace engine
