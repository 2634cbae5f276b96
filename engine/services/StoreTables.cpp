/*
 * Opens a second SQLite connection to the save store's file for a service's tables, and falls back
 * to a database in memory when the file is not in use, does not open or refuses the tables. The
 * constructor picks the place and EnsureTables may still change it, so EnsureTables has to come
 * before any Prepare: a statement made earlier would stay bound to the connection that was
 * dropped. Prepare and Run then work the same on either database, and just the file-backed one
 * asks for a sync of the save folder.
 */
#include "engine/services/StoreTables.h"

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/store/SaveFolderSync.h"

namespace engine {

namespace {

// How long a statement waits for another connection's lock before it fails; the calling thread is
// blocked meanwhile.
constexpr int kBusyTimeoutMs = 250;

}  // namespace

StoreTables::StoreTables(std::string what, const std::filesystem::path& storeFile, bool persistent)
    : what_(std::move(what)) {
  if (!persistent || storeFile.empty()) {
    OpenMemory("");
    return;
  }
  // The store has made and checked the file already; only open what is there.
  if (sqlite3_open_v2(storeFile.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    // The message belongs to the handle, so it is copied before the close. SQLite usually hands
    // out a handle even when opening fails, and that one must be closed too.
    const std::string why = Error();
    sqlite3_close_v2(db_);
    // Without this OpenMemory would close the same handle again.
    db_ = nullptr;
    OpenMemory("cannot open " + storeFile.string() + ": " + why);
    return;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // The file is in the store's write-ahead log; like the store's own connection, a commit
  // appends to the log without a disk sync, and the store's checkpoint syncs it.
  sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  persistent_ = true;
}

StoreTables::~StoreTables() {
  // Accepts null, and if statements are still alive it puts off freeing the connection until the
  // last of them is finalized.
  sqlite3_close_v2(db_);
}

// An empty `why` means that memory was the expected choice, so nothing is logged.
void StoreTables::OpenMemory(const std::string& why) {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  persistent_ = false;
  sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (!why.empty()) LogLine(what_, ": ", why, "; kept in memory this session");
}

std::string StoreTables::Error() const {
  // SQLite leaves the handle null when it could not allocate one.
  return db_ ? sqlite3_errmsg(db_) : "out of memory";
}

bool StoreTables::Prepare(SqliteStatement& statement, std::string_view sql) {
  if (statement.Prepare(db_, sql) == SQLITE_OK) return true;
  LogLine(what_, ": ", Error());
  return false;
}

bool StoreTables::Run(SqliteStatement& statement, std::string_view doing) {
  if (statement.Run() == SQLITE_OK) {
    if (persistent_) SyncSaveFolder();
    return true;
  }
  LogLine(what_, ": could not ", doing, ": ", Error());
  return false;
}

std::int64_t StoreTables::LastInsertId() const {
  return sqlite3_last_insert_rowid(db_);
}

// Two answers in one: true means the table is absent or has exactly the wanted shape. False with
// `exists` set means a table of that name that cannot be accepted, and false without it that the
// store could not be read.
bool StoreTables::HasTable(const TableSpec& table, bool& exists) {
  SqliteStatement info;
  if (info.Prepare(db_, "SELECT name, type, \"notnull\" FROM pragma_table_info(?1)") != SQLITE_OK)
    return false;
  info.BindText(1, table.name);
  const auto& columns = table.columns;
  size_t seen = 0;
  bool same = true;
  int rc;
  while ((rc = info.Step()) == SQLITE_ROW) {
    if (seen < columns.size()) {
      same = same && sqlite3_stricmp(info.ColumnText(0).c_str(), columns[seen].name) == 0 &&
             sqlite3_stricmp(info.ColumnText(1).c_str(), columns[seen].type) == 0 &&
             info.ColumnInt(2) != 0;
    }
    // Counts past the wanted columns so that extra ones show: with 3 wanted and 4 found, `same`
    // stays true but 4 != 3 rejects the table.
    ++seen;
  }
  exists = seen > 0;
  return rc == SQLITE_DONE && (!exists || (same && seen == columns.size()));
}

bool StoreTables::Create(const std::vector<TableSpec>& tables, std::string& problem) {
  for (const TableSpec& table : tables) {
    bool exists = false;
    if (!HasTable(table, exists)) {
      problem = exists ? "the save store's table '" + table.name + "' is not one of ours"
                       : "cannot read the save store: " + Error();
      return false;
    }
    if (exists) continue;
    // Names and types come from this program, never from outside.
    std::string sql = "CREATE TABLE " + table.name + "(";
    for (size_t i = 0; i < table.columns.size(); ++i)
      sql += std::string(i ? ", " : "") + table.columns[i].name + " " + table.columns[i].type +
             " NOT NULL";
    sql += ")";
    SqliteStatement create;
    if (create.Prepare(db_, sql) != SQLITE_OK || create.Run() != SQLITE_OK) {
      problem = "cannot add the table '" + table.name + "': " + Error();
      return false;
    }
  }
  return true;
}

void StoreTables::EnsureTables(const std::vector<TableSpec>& tables) {
  std::string problem;
  if (Create(tables, problem)) return;
  // The file may have taken some of the tables before one failed. Starting over on the empty
  // memory database makes them all there, so the service does not work with some in the file and
  // some in memory.
  OpenMemory(problem);
  Create(tables, problem);
}

}  // namespace engine
