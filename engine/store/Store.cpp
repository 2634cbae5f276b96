/*
 * Holds the save as integers by key in memory and writes changes through to a SQLite file. Reads
 * are answered from memory alone; a change updates memory first, then marks its key as pending,
 * and CommitPending writes the marked keys at once or when the outermost batch ends. A failed
 * write keeps the marks, so the next write, flush or the destructor tries again. Opening sorts the
 * file by what is found there and ends in a store with a database, or in one with a null db_ that
 * lives in memory, with or without loaded values.
 */
#include "engine/store/Store.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Quote.h"
#include "engine/store/SaveFolderSync.h"
#include "engine/store/StoreLocation.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNotSaved = "; progress will not be saved this session";
constexpr const char* kLoadedOnly = "; progress is loaded but will not be saved this session";

// One hook shared by every store in the process. Being a local static, it is constructed on first
// use and so is ready even for calls made during static initialisation.
std::function<void(std::string_view)>& ChangeHook() {
  static std::function<void(std::string_view)> hook;
  return hook;
}

// Services and sandboxes may run without $HOME; the account database still knows the folder.
std::string HomeFromAccount() {
  // Has to hold the strings of the account record, pw_dir among them, which is why the folder is
  // copied into a std::string before returning.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A zero result with a null `found` means that no account has this user id.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
  return found->pw_dir ? found->pw_dir : "";
}

std::string Named(const fs::path& path) {
  return Quote(path.string());
}

// Makes the folders for the save where it may; returns why the path cannot hold it, empty when
// it can.
std::string PrepareLocation(const fs::path& path, Store::Create create) {
  if (path.empty()) return "no save location (no home folder)";
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  // A path where nothing exists yet passes: the file is made when the database is opened.
  if (fs::exists(status) && !fs::is_regular_file(status))
    return "cannot open " + Named(path) + ": it is not a regular file";
  fs::path folder = path.parent_path();
  // A bare file name has no parent folder and goes in the current directory.
  if (folder.empty() || fs::is_directory(folder, ec)) return {};
  if (create != Store::Create::FileAndFolders)
    return "cannot open " + Named(path) + ": the folder " + Named(folder) + " does not exist";
  // create_directories also returns false when the folder is already there, so just false together
  // with an error is a failure.
  if (!fs::create_directories(folder, ec) && ec)
    return "cannot create the folder " + Named(folder) + ": " + ec.message();
  return {};
}

// SQLite's write-ahead log and its shared index. The bool arrays that record which of them existed
// use this same order.
constexpr std::array<const char*, 2> kSqliteSideFiles = {"-wal", "-shm"};

fs::path SideFile(const fs::path& path, const char* suffix) {
  // += appends to the file name itself, "save.db" to "save.db-wal", where / would name a file
  // inside a folder.
  fs::path side = path;
  side += suffix;
  return side;
}

// Side files that opening a damaged save made beside it: they hold nothing of the player's.
void RemoveSideFilesMadeSince(const fs::path& path, const std::array<bool, 2>& existedBefore) {
  for (std::size_t i = 0; i < kSqliteSideFiles.size(); ++i) {
    std::error_code ec;
    if (!existedBefore[i]) fs::remove(SideFile(path, kSqliteSideFiles[i]), ec);
  }
}

}  // namespace

Store::Store(fs::path path, std::unique_ptr<StoreDb> db, StoreValues values)
    : path_(std::move(path)), db_(std::move(db)), values_(std::move(values)) {}

Store::Store(Store&&) noexcept = default;
// The pending keys are written with the old values_ and db_, so the commit has to come before
// those are replaced.
Store& Store::operator=(Store&& other) noexcept {
  if (this == &other) return *this;
  // The store being replaced gets its last chance to save what a failure left behind.
  if (db_ && (pendingClear_ || !pendingKeys_.empty())) CommitPending();
  path_ = std::move(other.path_);
  db_ = std::move(other.db_);
  values_ = std::move(other.values_);
  pendingKeys_ = std::move(other.pendingKeys_);
  pendingClear_ = std::exchange(other.pendingClear_, false);
  openBatches_ = std::exchange(other.openBatches_, 0);
  return *this;
}

Store::~Store() {
  // What is still pending here was left by a failed write or by a batch that has not ended.
  if (db_ && (pendingClear_ || !pendingKeys_.empty())) CommitPending();
}

Store Store::Open(const fs::path& path, Create create) {
  std::error_code ec;
  // Having no save is an expected case here, so nothing is logged. symlink_status does not follow
  // links, so a dangling link counts as present and goes on to the checks below.
  if (create == Create::Nothing && !path.empty() && !fs::exists(fs::symlink_status(path, ec)))
    return MemoryOnly(path, {});
  std::string problem = PrepareLocation(path, create);
  if (!problem.empty()) {
    LogLine("store: ", problem, kNotSaved);
    return MemoryOnly(path, {});
  }
  return OpenFile(path);
}

Store Store::InMemory() {
  return MemoryOnly({}, {});
}

fs::path Store::DefaultPath() {
  const char* home = std::getenv("HOME");
  // Declared outside the if because `home` may point into it until SavePathFor has run.
  std::string accountHome;
  // A relative HOME is treated like a missing one.
  if (!home || home[0] != '/') {
    accountHome = HomeFromAccount();
    home = accountHome.c_str();
  }
  return SavePathFor(std::getenv("XDG_DATA_HOME"), home);
}

namespace {

void LogSkippedRows(const fs::path& path, const std::vector<std::string>& rows) {
  for (const std::string& row : rows)
    LogLine("store: ", Named(path), ": skipped ", row,
            "; the rest of the save is kept, and the next save of that key replaces it");
}

}  // namespace

Store Store::OpenFile(const fs::path& path) {
  using Outcome = StoreDbOpening::Outcome;
  std::array<bool, 2> sideFiles{};
  std::error_code ec;
  // Noted before the database is opened, since opening can create these files and they could then
  // not be told from older ones.
  for (std::size_t i = 0; i < kSqliteSideFiles.size(); ++i)
    sideFiles[i] = fs::exists(fs::symlink_status(SideFile(path, kSqliteSideFiles[i]), ec));
  StoreDbOpening opening = StoreDb::Open(path);
  // After CannotOpen the file is read again by OpenReadOnly, which logs the skipped rows of its
  // own attempt.
  if (opening.outcome != Outcome::CannotOpen) LogSkippedRows(path, opening.skippedRows);
  switch (opening.outcome) {
    case Outcome::Ready:
      return Store(path, std::move(opening.db), std::move(opening.values));
    case Outcome::ReadOnly:
      LogLine("store: ", Named(path), " cannot be written (", opening.problem, ")", kLoadedOnly);
      return MemoryOnly(path, std::move(opening.values));
    case Outcome::CannotOpen:
      // The folder may only be readable: what can be read is still the player's.
      return OpenReadOnly(path, opening.problem);
    case Outcome::NotAStore: {
      // Copied out because the next statement empties `opening`.
      const std::string problem = opening.problem;
      opening = {};  // closed, so that the side files it made can go
      RemoveSideFilesMadeSince(path, sideFiles);
      return Fresh(path, problem);
    }
    case Outcome::Foreign:
      // Nothing here is damaged, and the file may be all a player has: leave it as it is.
      LogLine("store: ", Named(path), " is ", opening.problem, "; it is left untouched",
              kNotSaved);
      return MemoryOnly(path, {});
  }
  return MemoryOnly(path, {});
}

// `why` is the reason the writable opening failed. It goes in the log even when reading works, as
// it explains why nothing will be saved.
Store Store::OpenReadOnly(const fs::path& path, const std::string& why) {
  using Outcome = StoreDbOpening::Outcome;
  StoreDbOpening reading = StoreDb::OpenReadOnly(path);
  if (reading.outcome == Outcome::NotAStore) return Fresh(path, reading.problem);
  if (reading.outcome == Outcome::Foreign) {
    LogLine("store: ", Named(path), " is ", reading.problem, "; it is left untouched", kNotSaved);
    return MemoryOnly(path, {});
  }
  if (reading.outcome != Outcome::ReadOnly) {
    LogLine("store: cannot open ", Named(path), ": ", why, kNotSaved);
    return MemoryOnly(path, {});
  }
  LogSkippedRows(path, reading.skippedRows);
  LogLine("store: ", Named(path), " cannot be written (", why, ")", kLoadedOnly);
  return MemoryOnly(path, std::move(reading.values));
}

// The damaged file is renamed and kept, not deleted. If it cannot be moved it stays where it is
// and the session runs in memory, so a fresh save does not overwrite it.
Store Store::Fresh(const fs::path& path, const std::string& problem) {
  fs::path aside = CorruptAsidePath(path, std::chrono::system_clock::now());
  std::string failure = MoveAside(path, aside);
  if (!failure.empty()) {
    LogLine("store: ", Named(path), " is not a readable save (", problem,
            ") and could not be moved aside (", failure, ")", kNotSaved);
    return MemoryOnly(path, {});
  }
  LogLine("store: ", Named(path), " is not a readable save (", problem, "); moved it to ",
          Named(aside), " and started a fresh save");
  StoreDbOpening opening = StoreDb::Open(path);
  if (opening.outcome != StoreDbOpening::Outcome::Ready) {
    LogLine("store: cannot start a fresh save at ", Named(path), ": ", opening.problem,
            kNotSaved);
    return MemoryOnly(path, {});
  }
  return Store(path, std::move(opening.db), {});
}

// With a null db_, SetInt, DeleteKey, DeleteAll and Flush return true: there is no file they could
// fail to write.
Store Store::MemoryOnly(const fs::path& path, StoreValues values) {
  return Store(path, nullptr, std::move(values));
}

bool Store::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

std::int64_t Store::GetInt(std::string_view key, std::int64_t fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool Store::SetInt(std::string_view key, std::int64_t value) {
  auto it = values_.find(key);
  if (it != values_.end())
    it->second = value;
  else
    values_.emplace(key, value);
  // False means the write failed; the new value still holds in memory and stays pending.
  return Save(key);
}

bool Store::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // A key gone from memory may still have a row in the file when an earlier delete or clear was
  // not written. Deleting it again then retries the write, while a key unknown everywhere costs
  // none.
  bool onDisk = it != values_.end() || pendingKeys_.contains(key) || pendingClear_;
  if (it != values_.end()) values_.erase(it);
  return onDisk ? Save(key) : true;
}

bool Store::DeleteAll() {
  values_.clear();
  // The clear covers these keys. Keys set afterwards are marked anew and go out in the same write.
  pendingKeys_.clear();
  if (!db_) return true;
  pendingClear_ = true;
  return openBatches_ > 0 || CommitPending();
}

bool Store::Flush() {
  if (!db_) return true;
  // Inside a batch the pending changes are left alone and the checkpoint covers just what was
  // committed before.
  if (openBatches_ == 0 && (pendingClear_ || !pendingKeys_.empty()) && !CommitPending())
    return false;
  std::string error;
  const bool checkpointed = db_->Checkpoint(error);
  SyncSaveFolder();
  if (checkpointed) return true;
  LogLine("store: could not checkpoint ", Named(path_), ": ", error,
          " (every change is committed; only a power cut could lose the latest)");
  return false;
}

// Replaces the hook set before; an empty function turns it off.
void Store::SetChangeHook(std::function<void(std::string_view key)> hook) {
  ChangeHook() = std::move(hook);
}

Store::Batch::Batch(Store& store) : store_(&store) {
  // Batches are counted so that they can nest.
  ++store_->openBatches_;
}

Store::Batch::~Batch() {
  // The result is lost here; a caller who needs to know whether the save worked calls Commit
  // itself.
  Commit();
}

bool Store::Batch::Commit() {
  if (!store_) return true;
  // Clearing store_ makes a batch end once: the destructor after an explicit Commit does nothing
  // and does not lower the count again.
  Store& store = *std::exchange(store_, nullptr);
  return store.EndBatch();
}

bool Store::EndBatch() {
  if (openBatches_ > 0) --openBatches_;
  // With two nested batches the inner end lowers the count from 2 to 1 and returns true with
  // nothing written; the outer end brings it to 0 and writes the changes of both.
  if (openBatches_ > 0 || !db_ || (!pendingClear_ && pendingKeys_.empty())) return true;
  return CommitPending();
}

bool Store::Save(std::string_view key) {
  // Runs after values_ has changed and before anything is written, also for a store in memory, so
  // the hook can already read the new value.
  if (ChangeHook()) ChangeHook()(key);
  if (!db_) return true;
  if (!pendingKeys_.contains(key)) pendingKeys_.emplace(key);
  return openBatches_ > 0 || CommitPending();
}

// Needs a non-null db_, which the callers check. Values are looked up now, not when they were set,
// so just the last state of a key is written: SetInt("a", 1), SetInt("a", 2) and DeleteKey("b") in
// one batch give a = 2 and an empty optional for b, which stands for its removal.
bool Store::CommitPending() {
  std::vector<StoreChange> changes;
  changes.reserve(pendingKeys_.size());
  for (const std::string& key : pendingKeys_) {
    auto it = values_.find(key);
    changes.push_back({key, it == values_.end() ? std::nullopt : std::optional(it->second)});
  }
  std::string error;
  if (db_->Write(pendingClear_, changes, error)) {
    // The marks go after a successful write and not before, or a failure would lose track of what
    // is unsaved.
    pendingKeys_.clear();
    pendingClear_ = false;
    SyncSaveFolder();
    return true;
  }
  // A pending clear counts as one change: 3 keys and a clear are reported as 4.
  LogLine("store: could not save to ", Named(path_), ": ", error, "; ",
          pendingKeys_.size() + (pendingClear_ ? 1 : 0),
          " change(s) kept in memory and retried with the next write");
  return false;
}

}  // namespace engine
