#include "engine/store/StoreCheckpointer.h"

#include <sqlite3.h>

#include "engine/core/Threads.h"

namespace engine {

namespace {

std::mutex& HookLock() {
  static std::mutex lock;
  return lock;
}

std::function<void()>& Hook() {
  static std::function<void()> hook;
  return hook;
}

void RunHook() {
  std::function<void()> hook;
  {
    std::lock_guard hold(HookLock());
    hook = Hook();
  }
  if (hook) hook();
}

}  // namespace

void StoreCheckpointer::SetCheckpointHook(std::function<void()> hook) {
  std::lock_guard hold(HookLock());
  Hook() = std::move(hook);
}

std::unique_ptr<StoreCheckpointer> StoreCheckpointer::Start(const std::filesystem::path& path) {
  if constexpr (!kHasThreads) return nullptr;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  // Closing this connection must not checkpoint on the thread that closes it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // A connection takes up the log only once it has read the file; until then a checkpoint
  // through it does nothing.
  sqlite3_stmt* read = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &read, nullptr);
  const bool wal =
      rc == SQLITE_OK && sqlite3_step(read) == SQLITE_ROW &&
      sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)), "wal") == 0;
  sqlite3_finalize(read);
  if (!wal) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  return std::unique_ptr<StoreCheckpointer>(new StoreCheckpointer(db));
}

StoreCheckpointer::StoreCheckpointer(sqlite3* db) : db_(db) {
  thread_ = std::thread([this] { Run(); });
}

StoreCheckpointer::~StoreCheckpointer() {
  {
    std::lock_guard hold(lock_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
  sqlite3_close_v2(db_);
}

void StoreCheckpointer::Committed(int pages) {
  if (pages >= kPagesBeforeCheckpoint) Request();
}

void StoreCheckpointer::Request() {
  {
    std::lock_guard hold(lock_);
    wanted_ = true;
  }
  wake_.notify_one();
}

long StoreCheckpointer::Completed() const {
  std::lock_guard hold(lock_);
  return completed_;
}

void StoreCheckpointer::Run() {
  std::unique_lock hold(lock_);
  for (;;) {
    wake_.wait(hold, [&] { return wanted_ || stopping_; });
    if (stopping_) return;
    wanted_ = false;
    hold.unlock();
    RunHook();
    // Passive: copies what no reader still needs and never waits for (or blocks) a writer.
    // What it cannot copy now goes with a later one, or with the close or Flush().
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    hold.lock();
    if (rc == SQLITE_OK) ++completed_;
  }
}

}  // namespace engine
