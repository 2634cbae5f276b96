#pragma once
// The parsed scene files of a world, kept from one load to the next. A restart reloads the
// same files: reading them again is cheap, parsing them is not. Each read still takes the
// file's bytes from disk, and the document parsed last time is reused only when those bytes
// are exactly the ones it was parsed from, so an edited file (whatever its time stamp says)
// is always parsed afresh. Files that a load no longer reads are let go when it ends.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class SceneFiles {
 public:
  using Json = nlohmann::json;
  // Turns a file's text into its document; throws (and then nothing is kept) when it is bad.
  using Parse = std::function<Json(const std::string& text)>;

  // Starts a load: the files it reads are the ones kept when it ends.
  void BeginLoad();
  // The document of the file at `path`; `parse` runs only when the file's bytes differ from
  // those of the document kept for that path. Null when the file cannot be read.
  std::shared_ptr<const Json> Read(const std::string& path, const Parse& parse);
  // Drops the documents of files the load begun last did not read.
  void EndLoad();

  // How many reads found their document kept, and how many parsed (for tests and benchmarks).
  uint64_t Reuses() const { return reuses_; }
  uint64_t Parses() const { return parses_; }
  size_t Kept() const { return files_.size(); }
  // Forgets every document.
  void Clear() { files_.clear(); }

 private:
  struct File {
    std::string text;
    std::shared_ptr<const Json> document;
    uint64_t load = 0;  // the last load that read it
  };
  std::map<std::string, File, std::less<>> files_;
  uint64_t load_ = 0;
  uint64_t reuses_ = 0, parses_ = 0;
};

}  // namespace engine
