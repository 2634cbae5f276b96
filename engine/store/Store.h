#pragma once
// The save store: the game's progress (gold, levels, owned cars, time stamps) as 64-bit integers
// under text keys. Reads come from memory; every write is committed to the SQLite file before
// the call returns (or, inside a batch, before the batch's Commit returns), so a killed process
// loses nothing that was written. A commit is an append to the write-ahead log without a sync:
// a power cut may take the last commits, never the file (see Flush).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/store/StoreDb.h"

namespace engine {

class Store {
 public:
  // What Open may make at `path` when nothing is there yet.
  enum class Create {
    FileAndFolders,  // the game's own save location: the folders too
    File,            // a path the player named: its folder must exist
    Nothing          // only read a save that exists (a missing one is an empty store)
  };

  // Never throws and always gives a usable store. A damaged save (an SQLite file that cannot
  // be read, or fails SQLite's quick check) is moved aside to "<path>.corrupt-<UTC time>" and a
  // fresh one is started at `path`. Any other file is never taken over: a sound database that
  // this build does not read (another program's, or a save from a newer version) and a file
  // that is no SQLite database at all are left untouched and the store lives in memory only
  // (HasPersistence() is false). A save that can be read but not written (the file or its
  // folder read-only) is loaded and lives in memory. A row that holds no integer is skipped;
  // the next write of its key replaces it. Each case is logged in one line.
  static Store Open(const std::filesystem::path& path, Create create = Create::FileAndFolders);
  // A store that never touches disk, for runs that must not change the player's save.
  static Store InMemory();
  // The save file in the user's XDG data folder (see SavePathFor); empty if there is no home.
  static std::filesystem::path DefaultPath();

  Store(Store&&) noexcept;
  Store& operator=(Store&&) noexcept;
  ~Store();

  bool HasKey(std::string_view key) const;
  // A key that was never written reads as `fallback`.
  std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0) const;

  // Several writes that belong together (a purchase: the gold and what it bought) go in one
  // batch: while one is open, writes change what reads see at once but reach the file only when
  // the outermost batch commits, all in one transaction, so a crash leaves all of them or none.
  // The batch commits in Commit() or, at the latest, when it goes out of scope.
  class Batch {
   public:
    explicit Batch(Store& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // True once every change of the batch is committed (an inner batch defers to the outer
    // one and answers true). Later writes through the store are single commits again.
    bool Commit();

   private:
    Store* store_;
  };

  // Each returns true once the change is committed to the file (or, without persistence, made
  // in memory; or, inside a batch, recorded for the batch's commit). On false the failure is logged and the change is still visible to reads and is
  // written again with the next change or Flush(), so a passing fault (disk full, the file
  // locked by another copy of the game) loses nothing once it clears.
  bool SetInt(std::string_view key, std::int64_t value);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();
  // Writes any change an earlier failure left behind, then has the log moved into the main file
  // and synced, so the save also survives a power cut. The copy and its sync run on the store's
  // background thread, never on the caller's (without one, here). Call when the app is paused.
  bool Flush();

  // For tests: called with the key of each change as it is made in memory, before its commit.
  static void SetChangeHook(std::function<void(std::string_view key)> hook);

  // Checkpoints run off the calling thread so far (see StoreCheckpointer).
  long BackgroundCheckpoints() const { return db_ ? db_->BackgroundCheckpoints() : 0; }

  // The file asked for, even when the store could not use it.
  const std::filesystem::path& Path() const { return path_; }
  bool HasPersistence() const { return db_ != nullptr; }

 private:
  Store(std::filesystem::path path, std::unique_ptr<StoreDb> db, StoreValues values);
  static Store OpenFile(const std::filesystem::path& path);
  static Store OpenReadOnly(const std::filesystem::path& path, const std::string& why);
  static Store Fresh(const std::filesystem::path& path, const std::string& problem);
  static Store MemoryOnly(const std::filesystem::path& path, StoreValues values);
  bool Save(std::string_view key);
  bool CommitPending();
  bool EndBatch();

  std::filesystem::path path_;
  std::unique_ptr<StoreDb> db_;  // null: memory only
  StoreValues values_;
  std::set<std::string, std::less<>> pendingKeys_;  // changed in memory, not yet on disk
  bool pendingClear_ = false;
  int openBatches_ = 0;
};

}  // namespace engine
