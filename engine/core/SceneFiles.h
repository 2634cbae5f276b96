#pragma once
// The parsed scene files of a world, kept from one load to the next. A restart reloads the
// same files: parsing them again is what costs, so a file's document is reused as long as the
// file is unchanged, and parsed afresh as soon as its bytes differ.
//
// Whether a file changed is told by its status (device, inode, size, modification and change
// times) when that is safe, and by its bytes otherwise. Every write sets the change time, which
// no program can set back, but file times only tick every few milliseconds: a status is
// trusted only when it was taken a while after the file's last change (as git does for its
// index), so that a write in the same tick as the status cannot go unseen. A file whose status
// differs, or that changed just before it was read, is read again and compared byte for byte.
// Within one load each file is read once, so all its includes see the same text.
//
// With a cache folder set, a text not kept here is first looked up in the cache on disk
// (SceneCache), and a text parsed here is saved there: a later start with the same files reads
// each document back instead of parsing it. That needs one parse for every text: every read
// goes through the same Parse.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/SceneCache.h"

namespace engine {

class SceneFiles {
 public:
  using Json = nlohmann::json;
  // Turns a file's text into its document; throws (and then nothing is kept) when it is bad.
  using Parse = std::function<Json(const std::string& text)>;

  // Starts a load: the files it reads are the ones kept when it ends.
  void BeginLoad();
  // The document of the file at `path`; `parse` runs only when the file is not the one the
  // kept document was parsed from. Null when the file cannot be read.
  std::shared_ptr<const Json> Read(const std::string& path, const Parse& parse);
  // Drops the documents of files the load begun last did not read.
  void EndLoad();

  // How long after its last change a file's status is trusted (tests shorten it).
  void SetSettleTime(std::chrono::nanoseconds t) { settle_ = t; }

  // Where parsed documents are kept between starts (empty, the default: nowhere).
  void SetCacheFolder(std::filesystem::path folder) { cache_.SetFolder(std::move(folder)); }
  const SceneCache& Cache() const { return cache_; }

  // Reads that found their document kept, files read from disk, documents parsed, and
  // documents read back from the cache folder.
  uint64_t Reuses() const { return reuses_; }
  uint64_t CacheLoads() const { return cacheLoads_; }
  uint64_t Reads() const { return reads_; }
  uint64_t Parses() const { return parses_; }
  size_t Kept() const { return files_.size(); }
  // Forgets every document.
  void Clear() { files_.clear(); }

  struct Status {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modified = 0, changed = 0;  // ns since the epoch
    bool operator==(const Status&) const = default;
  };

 private:
  struct File {
    std::string text;
    std::shared_ptr<const Json> document;
    Status status;
    bool settled = false;  // the status was taken well after the file's last change
    uint64_t load = 0;     // the last load that read it
  };
  // A status taken now of a file last changed then is safe to trust from now on.
  bool Settled(const Status& status) const;

  std::map<std::string, File, std::less<>> files_;
  uint64_t load_ = 0;
  // The document of `text`: from the cache folder, or parsed (and then saved there).
  Json Document(const std::string& text, const Parse& parse);

  SceneCache cache_;
  uint64_t reuses_ = 0, reads_ = 0, parses_ = 0, cacheLoads_ = 0;
  std::chrono::nanoseconds settle_ = std::chrono::seconds(2);
};

}  // namespace engine
