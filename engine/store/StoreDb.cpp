#include "engine/store/StoreDb.h"

#include <sqlite3.h>

#include <cctype>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Quote.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Another copy of the game holding the file blocks a write this long before the write fails.
constexpr int kBusyTimeoutMs = 250;

constexpr std::string_view kCreateTable =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";

bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs one statement written in this file; none of them take outside input.
int Exec(sqlite3* db, std::string_view sql) {
  SqliteStatement statement;
  int rc = statement.Prepare(db, sql);
  return rc == SQLITE_OK ? statement.Run() : rc;
}

int QueryInt(sqlite3* db, std::string_view sql, std::int64_t& out) {
  SqliteStatement statement;
  int rc = statement.Prepare(db, sql);
  if (rc != SQLITE_OK) return rc;
  rc = statement.Step();
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
  out = statement.ColumnInt(0);
  return statement.Run();
}

int QueryText(sqlite3* db, std::string_view sql, std::string& out) {
  SqliteStatement statement;
  int rc = statement.Prepare(db, sql);
  if (rc != SQLITE_OK) return rc;
  rc = statement.Step();
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
  out = statement.ColumnText(0);
  return statement.Run();
}

bool SameName(const std::string& a, const char* b) {
  return sqlite3_stricmp(a.c_str(), b) == 0;
}

// The kv table must be exactly (key TEXT primary key, value INTEGER NOT NULL); anything else is
// some other program's table, and writing our rows into it could break that program's data.
int CheckColumns(sqlite3* db, std::string& mismatch) {
  SqliteStatement info;
  int rc = info.Prepare(db, "PRAGMA table_info(kv)");
  if (rc != SQLITE_OK) return rc;
  int columns = 0;
  bool keyOk = false, valueOk = false;
  while ((rc = info.Step()) == SQLITE_ROW) {
    ++columns;
    std::string name = info.ColumnText(1), type = info.ColumnText(2);
    bool notNull = info.ColumnInt(3) != 0, primary = info.ColumnInt(5) == 1;
    keyOk |= SameName(name, "key") && SameName(type, "TEXT") && primary;
    valueOk |= SameName(name, "value") && SameName(type, "INTEGER") && notNull && !primary;
  }
  if (rc != SQLITE_DONE) return rc;
  if (columns == 0)
    mismatch = "it has no kv table";
  else if (columns != 2 || !keyOk || !valueOk)
    mismatch = "its kv table has other columns than (key TEXT, value INTEGER)";
  return SQLITE_OK;
}

// Reads what the file holds without writing to it. `fresh` is set for an empty database; a
// sound database that is not a store of this schema is described in `foreign`.
int CheckSchema(sqlite3* db, bool& fresh, std::string& foreign) {
  std::int64_t version = 0, objects = 0;
  int rc = QueryInt(db, "PRAGMA user_version", version);
  if (rc == SQLITE_OK) rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", objects);
  if (rc != SQLITE_OK) return rc;
  fresh = version == 0 && objects == 0;
  if (fresh) return SQLITE_OK;
  if (version > StoreDb::kSchemaVersion) {
    foreign = "a save from a newer version of the game (schema version " + std::to_string(version) +
              "; this one reads " + std::to_string(StoreDb::kSchemaVersion) + ")";
    return SQLITE_OK;
  }
  std::string columns;
  rc = CheckColumns(db, columns);
  if (rc == SQLITE_OK && columns.empty() && version != StoreDb::kSchemaVersion)
    columns = "its schema version is " + std::to_string(version);
  if (!columns.empty()) foreign = "another program's database (" + columns + ")";
  return rc;
}

// SQLite's report spans lines ("*** in database main ***\nPage 5: ..."); a message is one.
std::string OneLine(const std::string& text) {
  std::string line;
  for (char c : text) {
    const bool space = c == '\n' || c == '\r' || c == '\t' || c == ' ';
    if (space && (line.empty() || line.back() == ' ')) continue;
    line += space ? ' ' : c;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return Quote(line, 160);
}

int CheckIntegrity(sqlite3* db, std::string& damage) {
  std::string verdict;
  int rc = QueryText(db, "PRAGMA quick_check(1)", verdict);
  if (rc == SQLITE_OK && verdict != "ok") damage = "it is damaged: " + OneLine(verdict);
  return rc;
}

// The first bytes of every SQLite file. A file without them (and not empty, which SQLite takes
// for a new database) was never a save, whatever its name: it is the player's, not ours.
bool LooksLikeSqlite(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return true;  // unreadable: SQLite says why
  char header[16] = {};
  in.read(header, sizeof header);
  if (in.gcount() == 0) return true;
  return in.gcount() == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0;
}

// "file:" URI of a path, every byte but the plainest escaped.
std::string FileUri(const fs::path& path, const char* query) {
  static const char* kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path.string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + query;
}

// Loads every row that holds a text key and an integer value. Any other row is skipped and
// described in `skipped`: one bad row must not cost the rest of the save.
int LoadValues(sqlite3* db, StoreValues& values, std::vector<std::string>& skipped) {
  SqliteStatement rows;
  int rc = rows.Prepare(db, "SELECT key, value FROM kv");
  if (rc != SQLITE_OK) return rc;
  while ((rc = rows.Step()) == SQLITE_ROW) {
    std::string key = rows.ColumnText(0);
    if (rows.ColumnType(0) != SQLITE_TEXT)
      skipped.push_back("a row whose key " + Quote(key) + " is not text");
    else if (rows.ColumnType(1) != SQLITE_INTEGER)
      skipped.push_back("the value of key " + Quote(key) + ", which is not an integer");
    else
      values.emplace(std::move(key), rows.ColumnInt(1));
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Inspect(sqlite3* db, bool& fresh, StoreDbOpening& opening) {
  using Outcome = StoreDbOpening::Outcome;
  int rc = CheckSchema(db, fresh, opening.problem);
  if (rc == SQLITE_OK && !opening.problem.empty()) opening.outcome = Outcome::Foreign;
  if (rc != SQLITE_OK || fresh || !opening.problem.empty()) return rc;
  rc = CheckIntegrity(db, opening.problem);
  if (rc == SQLITE_OK && !opening.problem.empty()) opening.outcome = Outcome::NotAStore;
  if (rc != SQLITE_OK || !opening.problem.empty()) return rc;
  return LoadValues(db, opening.values, opening.skippedRows);
}

}  // namespace

StoreDb::StoreDb(sqlite3* db) : db_(db) {}

StoreDb::~StoreDb() {
  sqlite3_wal_hook(db_, nullptr, nullptr);
  checkpointer_.reset();  // its connection closes before this one
  begin_ = {};
  commit_ = {};
  rollback_ = {};
  upsert_ = {};
  remove_ = {};
  removeAll_ = {};
  sqlite3_close_v2(db_);
}

std::string StoreDb::Error(int rc) const {
  const char* message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  return std::string(message) + " (SQLite code " + std::to_string(rc) + ")";
}

StoreDbOpening StoreDb::Open(const fs::path& path) {
  using Outcome = StoreDbOpening::Outcome;
  StoreDbOpening opening;
  if (!LooksLikeSqlite(path)) {
    opening.outcome = Outcome::Foreign;
    opening.problem = "not a save (it is no SQLite database)";
    return opening;
  }
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<StoreDb> db(new StoreDb(raw));
  if (rc != SQLITE_OK) {
    opening.problem = db->Error(rc);
    return opening;
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // Until the file is known to be ours, closing it must not checkpoint a log into it.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  bool fresh = false;
  rc = Inspect(raw, fresh, opening);
  if (rc != SQLITE_OK) {
    opening.outcome = IsDamage(rc) ? Outcome::NotAStore : Outcome::CannotOpen;
    opening.problem = db->Error(rc);
    opening.values.clear();
    return opening;
  }
  if (!opening.problem.empty()) {
    opening.values.clear();
    return opening;
  }
  if (sqlite3_db_readonly(raw, "main") == 1) {
    opening.outcome = Outcome::ReadOnly;
    opening.problem = "the file is read-only";
    return opening;
  }
  rc = db->Configure(path, fresh);
  if (rc == SQLITE_OK) rc = db->PrepareWrites();
  if (rc != SQLITE_OK) {
    opening.problem = db->Error(rc);
    opening.values.clear();
    return opening;
  }
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  db->StartCheckpointer(path);
  opening.outcome = Outcome::Ready;
  opening.db = std::move(db);
  return opening;
}

StoreDbOpening StoreDb::OpenReadOnly(const fs::path& path) {
  using Outcome = StoreDbOpening::Outcome;
  // A read-only connection still needs the log's shared-memory file, which a read-only folder
  // cannot take. With no log beside the file (the game closed cleanly), the file alone is the
  // whole save and SQLite may read it as unchanging.
  std::error_code ec;
  fs::path wal = path;
  wal += "-wal";
  const bool logWaits = fs::exists(wal, ec) && fs::file_size(wal, ec) > 0;
  StoreDbOpening opening;
  for (const char* query : {"?mode=ro", logWaits ? nullptr : "?immutable=1"}) {
    if (!query) break;
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    int rc = sqlite3_open_v2(FileUri(path, query).c_str(), &raw, flags, nullptr);
    std::unique_ptr<StoreDb> db(new StoreDb(raw));
    opening = {};
    if (rc == SQLITE_OK) {
      bool fresh = false;
      rc = Inspect(raw, fresh, opening);
    }
    if (rc == SQLITE_OK && opening.problem.empty()) {
      opening.outcome = Outcome::ReadOnly;
      return opening;
    }
    opening.values.clear();
    if (rc == SQLITE_OK) return opening;  // foreign or damaged: said so
    opening.outcome = IsDamage(rc) ? Outcome::NotAStore : Outcome::CannotOpen;
    opening.problem = db->Error(rc);
    if (opening.outcome == Outcome::NotAStore) return opening;
  }
  return opening;
}

int StoreDb::Configure(const fs::path& path, bool fresh) {
  // In WAL mode a commit is one append to the log, and synchronous=NORMAL leaves out the fsync:
  // once sqlite3_step returns, the bytes are in the kernel, so a killed process loses nothing.
  // Only a power cut can take the last commits, and Checkpoint() covers that when the app
  // pauses. A file system without shared memory keeps the rollback journal, which is as safe
  // against a kill, only slower.
  std::string mode;
  int rc = QueryText(db_, "PRAGMA journal_mode=WAL", mode);
  if (rc != SQLITE_OK) return rc;
  if (!SameName(mode, "wal"))
    LogLine("store: ", path.string(), " cannot use a write-ahead log; it keeps journal mode ",
            mode);
  rc = Exec(db_, "PRAGMA synchronous=NORMAL");
  if (rc != SQLITE_OK || !fresh) return rc;
  if ((rc = Exec(db_, "BEGIN IMMEDIATE")) != SQLITE_OK) return rc;
  rc = Exec(db_, kCreateTable);
  if (rc == SQLITE_OK) rc = Exec(db_, "PRAGMA user_version = " + std::to_string(kSchemaVersion));
  if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
  if (rc != SQLITE_OK) Exec(db_, "ROLLBACK");
  return rc;
}

int StoreDb::PrepareWrites() {
  int rc = begin_.Prepare(db_, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) rc = commit_.Prepare(db_, "COMMIT");
  if (rc == SQLITE_OK) rc = rollback_.Prepare(db_, "ROLLBACK");
  if (rc == SQLITE_OK)
    rc = upsert_.Prepare(db_,
                         "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  if (rc == SQLITE_OK) rc = remove_.Prepare(db_, "DELETE FROM kv WHERE key = ?1");
  if (rc == SQLITE_OK) rc = removeAll_.Prepare(db_, "DELETE FROM kv");
  return rc;
}

bool StoreDb::Write(bool clearFirst, const std::vector<StoreChange>& changes, std::string& error) {
  int rc = SQLITE_OK;
  if (WriteAll(clearFirst, changes, rc)) return true;
  error = Error(rc);
  Rollback();
  return false;
}

bool StoreDb::WriteAll(bool clearFirst, const std::vector<StoreChange>& changes, int& rc) {
  if ((rc = begin_.Run()) != SQLITE_OK) return false;
  if (clearFirst && (rc = removeAll_.Run()) != SQLITE_OK) return false;
  for (const StoreChange& change : changes) {
    SqliteStatement& statement = change.value ? upsert_ : remove_;
    rc = statement.BindText(1, change.key);
    if (rc == SQLITE_OK && change.value) rc = statement.BindInt(2, *change.value);
    if (rc != SQLITE_OK) {
      statement.Reset();
      return false;
    }
    if ((rc = statement.Run()) != SQLITE_OK) return false;
  }
  rc = commit_.Run();
  return rc == SQLITE_OK;
}

void StoreDb::Rollback() {
  // A failed statement may already have ended the transaction itself.
  if (!sqlite3_get_autocommit(db_)) rollback_.Run();
}

void StoreDb::StartCheckpointer(const fs::path& path) {
  std::string mode;
  if (QueryText(db_, "PRAGMA journal_mode", mode) != SQLITE_OK || !SameName(mode, "wal")) return;
  checkpointer_ = StoreCheckpointer::Start(path);
  if (!checkpointer_) return;
  // Replaces SQLite's own checkpoint in the commit that fills the log.
  sqlite3_wal_hook(
      db_,
      [](void* self, sqlite3*, const char*, int pages) {
        static_cast<StoreCheckpointer*>(self)->Committed(pages);
        return SQLITE_OK;
      },
      checkpointer_.get());
}

long StoreDb::BackgroundCheckpoints() const {
  return checkpointer_ ? checkpointer_->Completed() : 0;
}

bool StoreDb::Checkpoint(std::string& error) {
  if (checkpointer_) {
    checkpointer_->Request();
    return true;
  }
  int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  error = Error(rc);
  return false;
}

}  // namespace engine
