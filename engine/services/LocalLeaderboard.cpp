/*
 * Answers sign-in and score reports through callbacks posted to the hub, and keeps the scores as
 * rows of one SQLite table. A report succeeds only once a sign-in has completed, because the name
 * stored in its row is the one that sign-in read. Reading the best scores is synchronous and needs
 * neither a sign-in nor an online service. Reads and writes both go through Tables(), which opens
 * the store on first use.
 */
#include "engine/services/LocalLeaderboard.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Upper bound on the rows one query reads: a request for 5000 scores is cut to 1000.
constexpr int kMaxBest = 1000;

const TableSpec kTable{
    "leaderboard",
    {{"board", "TEXT"}, {"user", "TEXT"}, {"score", "INTEGER"}, {"time", "INTEGER"}}};

// An empty $USER counts as unset and falls through to the account database. The name found there
// points into the local buffer, so it has to be copied into the returned string before the
// function ends.
std::string AccountName() {
  if (const char* user = std::getenv("USER"); user && *user) return user;
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
    return found->pw_name;
  return "player";
}

}  // namespace

// The id is built from the numeric user id, so it stays the same when $USER changes the displayed
// name.
LeaderboardUser LocalLeaderboard::AccountUser() {
  return {AccountName(), "local-" + std::to_string(getuid()), false};
}

LocalLeaderboard::LocalLeaderboard(ServiceHub& hub, bool offline) : hub_(hub), offline_(offline) {}

StoreTables& LocalLeaderboard::Tables() {
  if (!tables_) {
    const ServiceSettings& s = hub_.Settings();
    tables_ = std::make_unique<StoreTables>("leaderboard", s.store, s.storePersistent);
    tables_->EnsureTables({kTable});
  }
  return *tables_;
}

void LocalLeaderboard::SignIn(std::function<void(bool)> done) {
  Log("leaderboard: signing in the local user");
  if (signingIn_) {
    Log("leaderboard: a sign-in is under way already");
    return;
  }
  signingIn_ = true;
  hub_.Post(kAnswerSeconds, [this, done = std::move(done)] {
    signingIn_ = false;
    if (offline_) {
      Log("leaderboard: sign-in failed: the service is offline");
    } else {
      user_ = AccountUser();
      signedIn_ = true;
      LogLine("leaderboard: signed in as ", user_.name);
    }
    if (done) done(signedIn_);
  });
}

void LocalLeaderboard::ReportScore(std::int64_t score, const std::string& board,
                                   std::function<void(bool)> done) {
  LogLine("leaderboard: report ", score, " to '", board, "'");
  // The checks run when the answer is due, not when the report is made, so a report sent during a
  // pending sign-in can still succeed: a sign-in posted at 10.00 finishes at 10.25, before a
  // report posted at 10.10 is handled at 10.35.
  hub_.Post(kAnswerSeconds, [this, score, board, done = std::move(done)] {
    bool ok = false;
    if (offline_)
      Log("leaderboard: report failed: the service is offline");
    else if (!signedIn_)
      Log("leaderboard: report failed: not signed in");
    else if (board.empty())
      Log("leaderboard: report failed: no board named");
    else
      ok = Insert(score, board);
    if (done) done(ok);
  });
}

// Adds a row per report and replaces nothing, so one user can appear several times among a board's
// best scores.
bool LocalLeaderboard::Insert(std::int64_t score, const std::string& board) {
  StoreTables& tables = Tables();
  SqliteStatement insert;
  if (!tables.Prepare(insert,
                      "INSERT INTO leaderboard(board, user, score, time) VALUES(?1, ?2, ?3, ?4)"))
    return false;
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::system_clock::now().time_since_epoch());
  insert.BindText(1, board);
  insert.BindText(2, user_.name);
  insert.BindInt(3, score);
  insert.BindInt(4, now.count());
  if (!tables.Run(insert, "save the score")) return false;
  LogLine("leaderboard: ", score, " saved on '", board, "'");
  return true;
}

std::vector<LeaderboardEntry> LocalLeaderboard::BestScores(const std::string& board, int count) {
  std::vector<LeaderboardEntry> out;
  StoreTables& tables = Tables();
  SqliteStatement best;
  // Equal scores go to the earlier time, then to the lower rowid: 50 at time 100, 50 at time 90
  // and 70 come out as 70, 50 (90), 50 (100). SQLite reads a negative LIMIT as no limit, so counts
  // below one are turned away here.
  if (count <= 0 || !tables.Prepare(best,
                                    "SELECT user, score, time FROM leaderboard WHERE board = ?1 "
                                    "ORDER BY score DESC, time ASC, rowid ASC LIMIT ?2"))
    return out;
  best.BindText(1, board);
  best.BindInt(2, std::min(count, kMaxBest));
  bool skipped = false;
  while (best.Step() == SQLITE_ROW) {
    // Rows are outside input: one of the wrong kinds is left out, not trusted.
    if (best.ColumnType(0) != SQLITE_TEXT || best.ColumnType(1) != SQLITE_INTEGER ||
        best.ColumnType(2) != SQLITE_INTEGER) {
      // Skipped rows have already used up part of the LIMIT, so the result can be shorter than
      // requested even when further good rows exist.
      skipped = true;
      continue;
    }
    out.push_back({best.ColumnText(0), best.ColumnInt(1), best.ColumnInt(2)});
  }
  if (skipped) Log("leaderboard: rows that are not (user, score, time) were left out");
  return out;
}

}  // namespace engine
