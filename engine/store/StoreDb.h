#pragma once
// The save file itself: one SQLite table of integers under text keys, checked when it opens and
// written one transaction per change set. The store keeps the values in memory; this class only
// moves them to and from disk.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/SqliteStatement.h"
#include "engine/store/StoreCheckpointer.h"

struct sqlite3;

namespace engine {

using StoreValues = std::map<std::string, std::int64_t, std::less<>>;

// One key to write; no value means the key is deleted.
struct StoreChange {
  std::string_view key;
  std::optional<std::int64_t> value;
};

class StoreDb;

struct StoreDbOpening {
  enum class Outcome {
    Ready,      // a store file, opened for writing
    ReadOnly,   // a readable store file that cannot be written; values are loaded
    NotAStore,  // an SQLite file that is damaged; it was left untouched
    Foreign,    // not a store this build reads: no SQLite file at all, another program's
                // database, or a save from a newer version; it was left untouched
    CannotOpen  // the file could not be reached at all
  };
  Outcome outcome = Outcome::CannotOpen;
  std::string problem;  // why, when not Ready
  // Rows that were skipped because they do not hold a text key and an integer value; the
  // next write of such a key replaces its row.
  std::vector<std::string> skippedRows;
  std::unique_ptr<StoreDb> db;
  StoreValues values;
};

class StoreDb {
 public:
  // The schema this code reads and writes, kept in PRAGMA user_version.
  static constexpr int kSchemaVersion = 1;

  static StoreDbOpening Open(const std::filesystem::path& path);
  // Reads a save that cannot be written (the file or its folder read-only) without writing
  // anything beside it; the outcome is ReadOnly with the values, or why it could not be read.
  static StoreDbOpening OpenReadOnly(const std::filesystem::path& path);
  ~StoreDb();
  StoreDb(const StoreDb&) = delete;
  StoreDb& operator=(const StoreDb&) = delete;

  // Writes every change in one transaction (after deleting all keys when `clearFirst`). Either
  // all of it is committed or none is, and `error` says why.
  bool Write(bool clearFirst, const std::vector<StoreChange>& changes, std::string& error);

  // Copies the write-ahead log into the main file and syncs it, so that committed values also
  // survive a power cut, not only a killed process. With a background checkpointer this only
  // asks it to run; without one (no write-ahead log) it runs here.
  bool Checkpoint(std::string& error);
  // Checkpoints the background thread has run (0 without one).
  long BackgroundCheckpoints() const;

 private:
  explicit StoreDb(sqlite3* db);
  std::string Error(int rc) const;
  int Configure(const std::filesystem::path& path, bool fresh);
  int PrepareWrites();
  bool WriteAll(bool clearFirst, const std::vector<StoreChange>& changes, int& rc);
  void Rollback();

  void StartCheckpointer(const std::filesystem::path& path);

  sqlite3* db_;
  std::unique_ptr<StoreCheckpointer> checkpointer_;  // null: SQLite checkpoints in commits
  SqliteStatement begin_, commit_, rollback_, upsert_, remove_, removeAll_;
};

}  // namespace engine
