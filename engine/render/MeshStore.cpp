#include "engine/render/MeshStore.h"

#include <cstring>
#include <fstream>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Quote.h"
#include "engine/core/ReplaceFile.h"
#include "engine/core/SceneCache.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'D', 'P', 'M', 'S'};

// magic, format, the build's size, the number of geometries, the body's size and checksum;
// then the build, then the body: for each geometry its recipe (size, bytes), its version,
// bounds, vertex count and vertices. Numbers in the machine's byte order (the file never
// leaves it).
struct Header {
  char magic[4];
  uint32_t format;
  uint32_t buildSize;
  uint32_t count;
  uint64_t bodySize;
  uint64_t bodyChecksum;
};
static_assert(sizeof(Header) == 32);
static_assert(std::is_trivially_copyable_v<MeshVertex> && std::is_trivially_copyable_v<Bounds>);

// Reads the body's fields in turn; false once a field runs past the end.
class BodyReader {
 public:
  BodyReader(const char* at, size_t size) : at_(at), end_(at + size) {}
  template <class T>
  bool Raw(T& v) {
    return Bytes(&v, sizeof v);
  }
  bool Bytes(void* to, size_t n) {
    if (size_t(end_ - at_) < n) return false;
    std::memcpy(to, at_, n);
    at_ += n;
    return true;
  }
  bool Text(std::string& s) {
    uint32_t n = 0;
    if (!Raw(n) || size_t(end_ - at_) < n) return false;
    s.assign(at_, n);
    at_ += n;
    return true;
  }
  bool AtEnd() const { return at_ == end_; }

 private:
  const char* at_;
  const char* end_;
};

template <class T>
void Put(std::string& out, const T& v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

void MeshStore::Open(fs::path folder, std::string build) {
  entries_.clear();
  changed_ = false;
  read_ = 0;
  folder_ = std::move(folder);
  build_ = std::move(build);
  file_ = folder_.empty() || build_.empty() ? fs::path() : folder_ / kFileName;
  if (IsOpen()) ReadFile();
}

std::string MeshStore::RecipeOf(const Json& desc) {
  return SceneCache::TreeOf(desc);
}

void MeshStore::ReadFile() {
  std::ifstream in(file_, std::ios::binary | std::ios::ate);
  if (!in) return;  // not made yet
  auto ignoring = [&](const char* why) {
    LogLine("mesh cache: ignoring ", Quote(file_.string(), 200), ": ", why);
  };
  const auto fileSize = uint64_t(in.tellg());
  in.seekg(0);
  Header h{};
  if (fileSize < sizeof h || !in.read(reinterpret_cast<char*>(&h), sizeof h) ||
      std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormatVersion)
    return ignoring("not a mesh cache file of this version");
  // The sizes against what the file holds, with no sum that a made-up size could wrap round.
  const uint64_t left = fileSize - sizeof h;
  if (h.buildSize > left || left - h.buildSize != h.bodySize ||
      size_t(h.bodySize) != h.bodySize)
    return ignoring("truncated or overlong");
  std::string build(h.buildSize, '\0');
  if (!in.read(build.data(), std::streamsize(build.size()))) return ignoring("cannot be read");
  if (build != build_) return ignoring("made by another build of the game");
  const size_t bodySize = size_t(h.bodySize);
  // Left unset: every byte is read into it.
  const std::unique_ptr<char[]> body(new char[bodySize]);
  if (!in.read(body.get(), std::streamsize(bodySize))) return ignoring("cannot be read");
  if (SceneCache::HashOf({body.get(), bodySize}) != h.bodyChecksum) return ignoring("damaged");
  BodyReader r(body.get(), bodySize);
  std::unordered_map<std::string, Entry> read;
  for (uint32_t i = 0; i < h.count; ++i) {
    std::string recipe;
    auto g = std::make_shared<MeshGeometry>();
    uint32_t vertices = 0;
    if (!r.Text(recipe) || !r.Raw(g->version) || !r.Raw(g->bounds) || !r.Raw(vertices) ||
        vertices > bodySize / sizeof(MeshVertex))
      return ignoring("damaged");
    g->vertices.resize(vertices);
    if (!r.Bytes(g->vertices.data(), vertices * sizeof(MeshVertex)) ||
        !read.emplace(std::move(recipe), Entry{std::move(g)}).second)
      return ignoring("damaged");
  }
  if (!r.AtEnd()) return ignoring("damaged");
  entries_ = std::move(read);
  read_ = entries_.size();
}

std::shared_ptr<const MeshGeometry> MeshStore::Find(const std::string& recipe) {
  const auto it = entries_.find(recipe);
  if (it == entries_.end()) return nullptr;
  it->second.used = true;
  ++hits_;
  return it->second.geometry;
}

void MeshStore::Keep(const std::string& recipe, std::shared_ptr<const MeshGeometry> geometry) {
  if (!IsOpen()) return;
  entries_.insert_or_assign(recipe, Entry{std::move(geometry), true});
  changed_ = true;
}

bool MeshStore::Save() {
  if (!IsOpen() || !changed_) return false;
  std::string body;
  uint32_t count = 0;
  for (const auto& [recipe, e] : entries_) {
    if (!e.used) continue;
    const MeshGeometry& g = *e.geometry;
    Put(body, uint32_t(recipe.size()));
    body += recipe;
    Put(body, g.version);
    Put(body, g.bounds);
    Put(body, uint32_t(g.vertices.size()));
    body.append(reinterpret_cast<const char*>(g.vertices.data()),
                g.vertices.size() * sizeof(MeshVertex));
    ++count;
  }
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormatVersion;
  h.buildSize = uint32_t(build_.size());
  h.count = count;
  h.bodySize = body.size();
  h.bodyChecksum = SceneCache::HashOf(body);
  changed_ = false;
  // A copy a power cut leaves damaged fails the checks above and is made again.
  return ReplaceFile(file_, {{reinterpret_cast<const char*>(&h), sizeof h}, build_, body});
}

}  // namespace engine
