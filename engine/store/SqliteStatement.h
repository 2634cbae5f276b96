#pragma once
// A prepared SQLite statement that owns its handle and is reset after every run, so the store
// prepares each query once and only ever binds values into it.
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStatement {
 public:
  SqliteStatement() = default;
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Returns the SQLite result code; on failure the statement stays empty.
  int Prepare(sqlite3* db, std::string_view sql);

  // Parameters are numbered from 1, as in "?1".
  int BindText(int index, std::string_view text);
  int BindInt(int index, std::int64_t value);

  // SQLITE_ROW while rows come, then SQLITE_DONE, or an error code.
  int Step();
  // Steps to the end, drops the bindings and readies the statement for the next run.
  int Run();
  void Reset();

  // Columns of the current row, numbered from 0.
  int ColumnType(int column) const;
  std::int64_t ColumnInt(int column) const;
  std::string ColumnText(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace engine
