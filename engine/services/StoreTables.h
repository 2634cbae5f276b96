#pragma once
// The services' own tables in the save store's file (the leaderboard, the notices), reached
// through a connection of their own so that the store's key table stays the store's alone.
// When the store has no file in use, or the file will not take the tables, they live in
// memory for the session and one log line says so.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/SqliteStatement.h"

struct sqlite3;

namespace engine {

struct TableColumn {
  const char* name;
  const char* type;  // "TEXT" or "INTEGER"
};

struct TableSpec {
  std::string name;
  std::vector<TableColumn> columns;  // all NOT NULL
};

class StoreTables {
 public:
  // `what` names the service in log lines ("leaderboard").
  StoreTables(std::string what, const std::filesystem::path& storeFile, bool persistent);
  ~StoreTables();
  StoreTables(const StoreTables&) = delete;
  StoreTables& operator=(const StoreTables&) = delete;

  // Makes each table unless it exists. An existing table of another shape belongs to someone
  // else: the service then keeps all its tables in memory.
  void EnsureTables(const std::vector<TableSpec>& tables);
  bool Persistent() const { return persistent_; }

  // A statement on this connection; false (after one log line) when it cannot be prepared.
  bool Prepare(SqliteStatement& statement, std::string_view sql);
  // Steps a prepared statement to its end; false (after a log line naming `doing`) on failure.
  bool Run(SqliteStatement& statement, std::string_view doing);
  std::int64_t LastInsertId() const;

 private:
  void OpenMemory(const std::string& why);
  bool HasTable(const TableSpec& table, bool& exists);
  bool Create(const std::vector<TableSpec>& tables, std::string& problem);
  std::string Error() const;

  std::string what_;
  sqlite3* db_ = nullptr;
  bool persistent_ = false;
};

}  // namespace engine
