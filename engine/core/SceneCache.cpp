#include "engine/core/SceneCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Quote.h"
#include "engine/core/ReplaceFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'D', 'P', 'S', 'C'};

// magic, format, the text's size and hash, the document's size and checksum; then the text,
// then the document (TreeWriter). Numbers in the machine's byte order (the cache never leaves it).
struct Header {
  char magic[4];
  uint32_t format;
  uint64_t textSize;
  uint64_t textHash;
  uint64_t documentSize;
  uint64_t documentChecksum;
};
static_assert(sizeof(Header) == 40);

// An open file, closed when it goes.
struct OpenFile {
  int fd;
  OpenFile(const fs::path& path, int flags, mode_t mode = 0)
      : fd(::open(path.c_str(), flags | O_CLOEXEC, mode)) {}
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
};

bool ReadExactly(int fd, void* to, size_t size) {
  auto* at = static_cast<char*>(to);
  while (size > 0) {
    const ssize_t n = ::read(fd, at, size);
    if (n <= 0) return false;
    at += n;
    size -= size_t(n);
  }
  return true;
}

void Ignoring(const fs::path& file, const char* why) {
  LogLine("scene cache: ignoring ", Quote(file.string(), 200), ": ", why);
}

// The document as a tree of tagged values: a tag byte, then for numbers their 8 bytes, for a
// string its size (4 bytes) and bytes, for a list its size and items, for an object its size
// and, in the order of the keys, each key as a string and its value. Written and read by the
// code below only, it is read straight into the tree with every size known in advance, which
// the general formats' readers (CBOR's among them) cannot do.
enum Tag : uint8_t { kNull, kFalse, kTrue, kInteger, kUnsigned, kFloat, kString, kList, kObject };

// As deep as a scene text may nest (ParseSceneJson refuses deeper).
constexpr int kMaxDepth = 512;

class TreeWriter {
 public:
  // False when the document holds a value scene texts never give (binary data, a discarded
  // value): it is then not kept.
  bool Put(const SceneCache::Json& j) {
    using V = SceneCache::Json::value_t;
    switch (j.type()) {
      case V::null: return Mark(kNull);
      case V::boolean: return Mark(j.get<bool>() ? kTrue : kFalse);
      case V::number_integer: return Mark(kInteger) && Raw(j.get<int64_t>());
      case V::number_unsigned: return Mark(kUnsigned) && Raw(j.get<uint64_t>());
      case V::number_float: return Mark(kFloat) && Raw(j.get<double>());
      case V::string: return Mark(kString) && Text(j.get_ref<const std::string&>());
      case V::array:
        if (!Mark(kList) || !Size(j.size())) return false;
        for (const auto& item : j)
          if (!Put(item)) return false;
        return true;
      case V::object:
        if (!Mark(kObject) || !Size(j.size())) return false;
        for (const auto& [key, value] : j.get_ref<const SceneCache::Json::object_t&>())
          if (!Text(key) || !Put(value)) return false;
        return true;
      default: return false;
    }
  }
  const std::string& Bytes() const { return out_; }

 private:
  bool Mark(uint8_t t) {
    out_.push_back(char(t));
    return true;
  }
  template <class T>
  bool Raw(T v) {
    out_.append(reinterpret_cast<const char*>(&v), sizeof v);
    return true;
  }
  bool Size(size_t n) { return n <= UINT32_MAX && Raw(uint32_t(n)); }
  bool Text(const std::string& s) { return Size(s.size()) && (out_.append(s), true); }

  std::string out_;
};

// Reads what TreeWriter wrote; false (the tree then half made) on anything it did not write.
class TreeReader {
 public:
  TreeReader(const char* from, size_t size) : at_(from), end_(from + size) {}

  // `out` is null before.
  bool Whole(SceneCache::Json& out) { return Get(out, 0) && at_ == end_; }

 private:
  bool Get(SceneCache::Json& out, int depth) {
    uint8_t tag = 0;
    if (!Raw(tag)) return false;
    switch (tag) {
      case kNull: return true;  // `out` starts as null
      case kFalse: nlohmann::to_json(out, false); return true;
      case kTrue: nlohmann::to_json(out, true); return true;
      case kInteger: return Number<int64_t>(out);
      case kUnsigned: return Number<uint64_t>(out);
      case kFloat: return Number<double>(out);
      case kString: {
        std::string_view s;
        if (!Text(s)) return false;
        nlohmann::to_json(out, s);  // the string made in place
        return true;
      }
      case kList: return depth < kMaxDepth && List(out, depth + 1);
      case kObject: return depth < kMaxDepth && Object(out, depth + 1);
      default: return false;
    }
  }
  bool List(SceneCache::Json& out, int depth) {
    uint32_t n = 0;
    if (!Raw(n) || n > Left()) return false;  // every item takes a byte at least
    out = SceneCache::Json(SceneCache::Json::value_t::array);
    auto& items = out.get_ref<SceneCache::Json::array_t&>();
    items.resize(n);
    for (auto& item : items)
      if (!Get(item, depth)) return false;
    return true;
  }
  bool Object(SceneCache::Json& out, int depth) {
    uint32_t n = 0;
    if (!Raw(n)) return false;
    out = SceneCache::Json(SceneCache::Json::value_t::object);
    auto& members = out.get_ref<SceneCache::Json::object_t&>();
    for (uint32_t i = 0; i < n; ++i) {
      std::string_view key;
      if (!Text(key)) return false;
      // The keys come in order, so each goes in at the end without a search.
      const size_t before = members.size();
      auto it = members.emplace_hint(members.end(), std::piecewise_construct,
                                     std::forward_as_tuple(key), std::forward_as_tuple());
      if (members.size() == before || !Get(it->second, depth)) return false;  // a key twice
    }
    return true;
  }
  template <class T>
  bool Number(SceneCache::Json& out) {
    T v{};
    if (!Raw(v)) return false;
    nlohmann::to_json(out, v);
    return true;
  }
  bool Text(std::string_view& s) {
    uint32_t n = 0;
    if (!Raw(n) || n > Left()) return false;
    s = {at_, n};
    at_ += n;
    return true;
  }
  template <class T>
  bool Raw(T& v) {
    if (Left() < sizeof v) return false;
    std::memcpy(&v, at_, sizeof v);
    at_ += sizeof v;
    return true;
  }
  size_t Left() const { return size_t(end_ - at_); }

  const char* at_;
  const char* end_;
};

}  // namespace

// Eight bytes a step, each step a bijection of the state, so that one changed byte always
// changes the result. Not proof against tampering: the cache guards against damage only.
uint64_t SceneCache::HashOf(std::string_view bytes) {
  constexpr uint64_t kMul = 0x9e3779b97f4a7c15ull;
  const char* at = bytes.data();
  size_t size = bytes.size();
  uint64_t h = size * kMul;
  for (; size >= 8; at += 8, size -= 8) {
    uint64_t word;
    std::memcpy(&word, at, 8);
    h = std::rotl((h ^ word) * kMul, 29);
  }
  uint64_t tail = 0;
  std::memcpy(&tail, at, size);
  h = (h ^ tail) * kMul;
  return h ^ (h >> 31);
}

std::string SceneCache::TreeOf(const Json& value) {
  TreeWriter tree;
  return tree.Put(value) ? tree.Bytes() : std::string();
}

fs::path SceneCache::FileOf(const std::string& text) const {
  return FileNamed(HashOf(text));
}

fs::path SceneCache::FileNamed(uint64_t textHash) const {
  if (folder_.empty()) return {};
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.scene", static_cast<unsigned long long>(textHash));
  return folder_ / name;
}

std::optional<SceneCache::Json> SceneCache::Load(const std::string& text) const {
  if (folder_.empty()) return std::nullopt;
  const uint64_t textHash = HashOf(text);
  const fs::path file = FileNamed(textHash);
  OpenFile in(file, O_RDONLY);
  if (in.fd < 0) return std::nullopt;  // not made yet
  struct stat st {};
  Header h{};
  if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode) || !ReadExactly(in.fd, &h, sizeof h) ||
      std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormatVersion) {
    Ignoring(file, "not a scene cache file of this version");
    return std::nullopt;
  }
  if (h.textSize != text.size() || h.textHash != textHash) {
    Ignoring(file, "made from another text");
    return std::nullopt;
  }
  // The document's size against what the file holds after the header and the text, with no
  // sum that a made-up size could wrap round; and one this machine can hold.
  const uint64_t fileSize = uint64_t(st.st_size);
  if (fileSize < sizeof h + text.size() || fileSize - sizeof h - text.size() != h.documentSize ||
      size_t(h.documentSize) != h.documentSize) {
    Ignoring(file, "truncated or overlong");
    return std::nullopt;
  }
  const size_t documentSize = size_t(h.documentSize);
  // Left unset: every byte is read into it.
  const std::unique_ptr<char[]> body(new char[text.size() + documentSize]);
  if (!ReadExactly(in.fd, body.get(), text.size() + documentSize)) {
    Ignoring(file, "cannot be read");
    return std::nullopt;
  }
  if (std::memcmp(body.get(), text.data(), text.size()) != 0) {
    Ignoring(file, "made from another text");
    return std::nullopt;
  }
  const char* document = body.get() + text.size();
  std::optional<Json> out(std::in_place);  // built in place: a tree is costly to move about
  if (HashOf({document, documentSize}) != h.documentChecksum ||
      !TreeReader(document, documentSize).Whole(*out)) {
    Ignoring(file, "damaged");
    return std::nullopt;
  }
  return out;
}

bool SceneCache::Save(const std::string& text, const Json& document) const {
  const fs::path file = FileOf(text);
  if (file.empty()) return false;
  TreeWriter tree;
  if (!tree.Put(document)) return false;
  const std::string& bytes = tree.Bytes();
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormatVersion;
  h.textSize = text.size();
  h.textHash = HashOf(text);
  h.documentSize = bytes.size();
  h.documentChecksum = HashOf(bytes);
  // A copy a power cut leaves damaged fails the checks above and is made again.
  return ReplaceFile(file, {{reinterpret_cast<const char*>(&h), sizeof h}, text, bytes});
}

}  // namespace engine
