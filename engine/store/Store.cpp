#include "engine/store/Store.h"

#include <pwd.h>
#include <unistd.h>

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

// Services and sandboxes may run without $HOME; the account database still knows the folder.
std::string HomeFromAccount() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
  return found->pw_dir ? found->pw_dir : "";
}

// Makes the folders for the save; returns why the path cannot hold it, empty when it can.
std::string PrepareLocation(const fs::path& path) {
  if (path.empty()) return "no save location (no home folder)";
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (fs::exists(status) && !fs::is_regular_file(status))
    return "cannot open " + path.string() + ": it is not a regular file";
  fs::path folder = path.parent_path();
  if (!folder.empty() && !fs::create_directories(folder, ec) && ec)
    return "cannot create the folder " + folder.string() + ": " + ec.message();
  return {};
}

}  // namespace

Store::Store(fs::path path, std::unique_ptr<StoreDb> db, StoreValues values)
    : path_(std::move(path)), db_(std::move(db)), values_(std::move(values)) {}

Store::Store(Store&&) noexcept = default;
Store& Store::operator=(Store&& other) noexcept {
  if (this == &other) return *this;
  // The store being replaced gets its last chance to save what a failure left behind.
  if (db_ && (pendingClear_ || !pendingKeys_.empty())) CommitPending();
  path_ = std::move(other.path_);
  db_ = std::move(other.db_);
  values_ = std::move(other.values_);
  pendingKeys_ = std::move(other.pendingKeys_);
  pendingClear_ = std::exchange(other.pendingClear_, false);
  return *this;
}

Store::~Store() {
  if (db_ && (pendingClear_ || !pendingKeys_.empty())) CommitPending();
}

Store Store::Open(const fs::path& path) {
  std::string problem = PrepareLocation(path);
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
  std::string accountHome;
  if (!home || home[0] != '/') {
    accountHome = HomeFromAccount();
    home = accountHome.c_str();
  }
  return SavePathFor(std::getenv("XDG_DATA_HOME"), home);
}

Store Store::OpenFile(const fs::path& path) {
  using Outcome = StoreDbOpening::Outcome;
  StoreDbOpening opening = StoreDb::Open(path);
  for (const std::string& row : opening.skippedRows)
    LogLine("store: ", path.string(), ": skipped ", row,
            "; the rest of the save is kept, and the next save of that key replaces it");
  switch (opening.outcome) {
    case Outcome::Ready:
      return Store(path, std::move(opening.db), std::move(opening.values));
    case Outcome::ReadOnly:
      LogLine("store: ", path.string(), " is read-only; progress is loaded but will not be saved",
              " this session");
      return MemoryOnly(path, std::move(opening.values));
    case Outcome::NotAStore:
      return Fresh(path, opening.problem);
    case Outcome::Foreign:
      // Nothing here is damaged, and the file may be all a player has: leave it as it is.
      LogLine("store: ", path.string(), " is ", opening.problem, "; it is left untouched",
              kNotSaved);
      return MemoryOnly(path, {});
    case Outcome::CannotOpen:
      break;
  }
  LogLine("store: cannot open ", path.string(), ": ", opening.problem, kNotSaved);
  return MemoryOnly(path, {});
}

Store Store::Fresh(const fs::path& path, const std::string& problem) {
  fs::path aside = CorruptAsidePath(path, std::chrono::system_clock::now());
  std::string failure = MoveAside(path, aside);
  if (!failure.empty()) {
    LogLine("store: ", path.string(), " is not a readable save (", problem,
            ") and could not be moved aside (", failure, ")", kNotSaved);
    return MemoryOnly(path, {});
  }
  LogLine("store: ", path.string(), " is not a readable save (", problem, "); moved it to ",
          aside.string(), " and started a fresh save");
  StoreDbOpening opening = StoreDb::Open(path);
  if (opening.outcome != StoreDbOpening::Outcome::Ready) {
    LogLine("store: cannot start a fresh save at ", path.string(), ": ", opening.problem,
            kNotSaved);
    return MemoryOnly(path, {});
  }
  return Store(path, std::move(opening.db), {});
}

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
  return Save(key);
}

bool Store::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  bool onDisk = it != values_.end() || pendingKeys_.contains(key) || pendingClear_;
  if (it != values_.end()) values_.erase(it);
  return onDisk ? Save(key) : true;
}

bool Store::DeleteAll() {
  values_.clear();
  pendingKeys_.clear();
  if (!db_) return true;
  pendingClear_ = true;
  return CommitPending();
}

bool Store::Flush() {
  if (!db_) return true;
  if ((pendingClear_ || !pendingKeys_.empty()) && !CommitPending()) return false;
  std::string error;
  const bool checkpointed = db_->Checkpoint(error);
  SyncSaveFolder();
  if (checkpointed) return true;
  LogLine("store: could not checkpoint ", path_.string(), ": ", error,
          " (every change is committed; only a power cut could lose the latest)");
  return false;
}

bool Store::Save(std::string_view key) {
  if (!db_) return true;
  if (!pendingKeys_.contains(key)) pendingKeys_.emplace(key);
  return CommitPending();
}

bool Store::CommitPending() {
  std::vector<StoreChange> changes;
  changes.reserve(pendingKeys_.size());
  for (const std::string& key : pendingKeys_) {
    auto it = values_.find(key);
    changes.push_back({key, it == values_.end() ? std::nullopt : std::optional(it->second)});
  }
  std::string error;
  if (db_->Write(pendingClear_, changes, error)) {
    pendingKeys_.clear();
    pendingClear_ = false;
    SyncSaveFolder();
    return true;
  }
  LogLine("store: could not save to ", path_.string(), ": ", error, "; ",
          pendingKeys_.size() + (pendingClear_ ? 1 : 0),
          " change(s) kept in memory and retried with the next write");
  return false;
}

}  // namespace engine
