/*
 * Wraps one sqlite3_stmt handle from preparation to finalization. A caller prepares once, then
 * binds, steps and reads columns, or lets Run do the stepping and the reset. After a manual Step
 * loop the caller has to call Reset before binding again, since SQLite refuses to bind to a
 * statement in mid-run.
 */
#include "engine/store/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace engine {

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(stmt_);
}

// The source is left with a null handle, which SQLite finalizes as a no-op, so the statement is
// not freed twice.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    stmt_ = std::exchange(other.stmt_, nullptr);
  }
  return *this;
}

int SqliteStatement::Prepare(sqlite3* db, std::string_view sql) {
  sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  return sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                            &stmt_, nullptr);
}

int SqliteStatement::BindText(int index, std::string_view text) {
  // SQLITE_TRANSIENT copies the text, so the caller's buffer may go before the statement runs.
  return sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int SqliteStatement::BindInt(int index, std::int64_t value) {
  return sqlite3_bind_int64(stmt_, index, value);
}

int SqliteStatement::Step() {
  return sqlite3_step(stmt_);
}

int SqliteStatement::Run() {
  int rc;
  do rc = sqlite3_step(stmt_);
  while (rc == SQLITE_ROW);
  Reset();
  // Success becomes SQLITE_OK, so callers compare Prepare and Run with the same code.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void SqliteStatement::Reset() {
  sqlite3_reset(stmt_);
  // sqlite3_reset keeps the old bindings; clearing them makes a forgotten parameter NULL rather
  // than the last run's value.
  sqlite3_clear_bindings(stmt_);
}

int SqliteStatement::ColumnType(int column) const {
  return sqlite3_column_type(stmt_, column);
}

std::int64_t SqliteStatement::ColumnInt(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

std::string SqliteStatement::ColumnText(int column) const {
  // Read the bytes with their length: keys may hold any byte, a NUL included.
  const void* bytes = sqlite3_column_blob(stmt_, column);
  int size = sqlite3_column_bytes(stmt_, column);
  return bytes ? std::string(static_cast<const char*>(bytes), size) : std::string();
}

}  // namespace engine
