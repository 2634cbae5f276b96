#pragma once
// Moves the save's write-ahead log into the main file on a thread of its own, so that no write
// of the game waits for it. Each write is a commit to the log, complete when the call returns;
// the log only grows until a checkpoint copies it over. SQLite would run that copy (and its
// syncs) inside whichever commit crossed the limit, stalling the frame that made it; here the
// commit only wakes this thread, which checkpoints through a connection of its own and never
// holds the write lock (a passive checkpoint), so writes go on while it runs.
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace engine {

class StoreCheckpointer {
 public:
  // Log pages after which a commit asks for a checkpoint (SQLite's own default is 1000).
  static constexpr int kPagesBeforeCheckpoint = 256;

  // Opens a second connection to the file; nullptr when it cannot, or the build has no
  // threads (the caller then keeps SQLite's own checkpoints).
  static std::unique_ptr<StoreCheckpointer> Start(const std::filesystem::path& path);
  ~StoreCheckpointer();  // finishes a checkpoint under way, then stops
  StoreCheckpointer(const StoreCheckpointer&) = delete;
  StoreCheckpointer& operator=(const StoreCheckpointer&) = delete;

  // After a commit: the log now holds `pages` pages.
  void Committed(int pages);
  // Asks for a checkpoint now, however short the log (the app is pausing or a step of the game
  // wants its progress on the platter); returns at once.
  void Request();
  // Checkpoints run so far.
  long Completed() const;

  // For tests: called on the checkpoint thread as each checkpoint begins.
  static void SetCheckpointHook(std::function<void()> hook);

 private:
  explicit StoreCheckpointer(sqlite3* db);
  void Run();

  sqlite3* db_;
  mutable std::mutex lock_;
  std::condition_variable wake_;
  bool wanted_ = false;
  bool stopping_ = false;
  long completed_ = 0;
  std::thread thread_;
};

}  // namespace engine
