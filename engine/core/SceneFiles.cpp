/*
 * Hands out parsed documents by path, trying the cheapest proof that a file is unchanged first:
 * already read in this load, then equal status, then equal bytes, then the cache on disk, and a
 * parse last. A load number joins the calls: BeginLoad raises it, Read stamps it on what it hands
 * out, and EndLoad drops entries with an older stamp. Calls therefore come in that order.
 */
#include "engine/core/SceneFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine {

namespace {

int64_t Nanoseconds(const timespec& t) {
  return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

SceneFiles::Status StatusOf(const struct stat& st) {
  return {uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size), Nanoseconds(st.st_mtim),
          Nanoseconds(st.st_ctim)};
}

// An open file, closed when it goes.
struct Fd {
  int fd;
  explicit Fd(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// The file's whole text, or nothing when it cannot be read.
std::optional<std::string> ReadAll(int fd, size_t sizeHint) {
  // A byte over the size, so that the read that finds the end needs no more room.
  std::string text(sizeHint + 1, '\0');
  size_t got = 0;
  for (;;) {
    if (got == text.size()) text.resize(text.size() + 4096);
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += size_t(n);
  }
  text.resize(got);
  return text;
}

}  // namespace

void SceneFiles::BeginLoad() {
  ++load_;
}

std::shared_ptr<const SceneFiles::Json> SceneFiles::Read(const std::string& path,
                                                         const Parse& parse) {
  auto it = files_.find(path);
  if (it != files_.end() && it->second.load == load_) {  // read before in this load
    ++reuses_;
    return it->second.document;
  }
  Fd file(path);
  struct stat st {};
  if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  // Taken before the bytes are read and from the same open file, so a later write shows up as a
  // different status next time instead of being hidden by a newer one.
  const Status status = StatusOf(st);
  if (it != files_.end() && it->second.settled && it->second.status == status) {
    it->second.load = load_;
    ++reuses_;
    return it->second.document;
  }
  std::optional<std::string> text = ReadAll(file.fd, size_t(st.st_size));
  if (!text) return nullptr;
  ++reads_;
  // Equal bytes keep the old document and only refresh its status. If the parse throws, the old
  // entry stays untouched, stamp included.
  if (it == files_.end() || it->second.text != *text) {
    auto document = std::make_shared<const Json>(Document(*text, parse));  // throws: nothing kept
    it = files_.insert_or_assign(path, File{std::move(*text), std::move(document), {}, false, 0})
             .first;
  } else {
    ++reuses_;
  }
  File& kept = it->second;
  kept.status = status;
  kept.settled = Settled(status);
  kept.load = load_;
  return kept.document;
}

SceneFiles::Json SceneFiles::Document(const std::string& text, const Parse& parse) {
  if (std::optional<Json> kept = cache_.Load(text)) {
    ++cacheLoads_;
    return std::move(*kept);
  }
  Json document = parse(text);
  ++parses_;
  cache_.Save(text, document);
  return document;
}

bool SceneFiles::Settled(const Status& status) const {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const int64_t lastChange = std::max(status.modified, status.changed);
  // With the default two seconds, a file changed 1.5 seconds ago is not settled, so the next load
  // compares its bytes. A file time ahead of the clock stays unsettled until the clock has passed
  // it.
  return lastChange + settle_.count() <
         std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

void SceneFiles::EndLoad() {
  std::erase_if(files_, [this](const auto& entry) { return entry.second.load != load_; });
}

}  // namespace engine
