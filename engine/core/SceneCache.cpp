#include "engine/core/SceneCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Quote.h"
#include "engine/core/ReplaceFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'D', 'P', 'S', 'C'};

// magic, format, the text's size and hash, the document's size and checksum; then the text,
// then the document as CBOR. Numbers in the machine's byte order (the cache never leaves it).
struct Header {
  char magic[4];
  uint32_t format;
  uint64_t textSize;
  uint64_t textHash;
  uint64_t documentSize;
  uint64_t documentChecksum;
};
static_assert(sizeof(Header) == 40);

uint64_t HashOf(const void* data, size_t size) {
  return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), size));
}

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

}  // namespace

fs::path SceneCache::FileOf(const std::string& text) const {
  if (folder_.empty()) return {};
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.scene",
                static_cast<unsigned long long>(HashOf(text.data(), text.size())));
  return folder_ / name;
}

std::optional<SceneCache::Json> SceneCache::Load(const std::string& text) const {
  const fs::path file = FileOf(text);
  OpenFile in(file, O_RDONLY);
  if (in.fd < 0) return std::nullopt;  // not made yet, or no folder
  struct stat st {};
  Header h{};
  if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode) || !ReadExactly(in.fd, &h, sizeof h) ||
      std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormatVersion) {
    Ignoring(file, "not a scene cache file of this version");
    return std::nullopt;
  }
  if (h.textSize != text.size() || h.textHash != HashOf(text.data(), text.size())) {
    Ignoring(file, "made from another text");
    return std::nullopt;
  }
  if (uint64_t(st.st_size) != sizeof h + h.textSize + h.documentSize) {
    Ignoring(file, "truncated or overlong");
    return std::nullopt;
  }
  std::vector<char> body(h.textSize + h.documentSize);
  if (!ReadExactly(in.fd, body.data(), body.size())) {
    Ignoring(file, "cannot be read");
    return std::nullopt;
  }
  if (std::memcmp(body.data(), text.data(), text.size()) != 0) {
    Ignoring(file, "made from another text");
    return std::nullopt;
  }
  const char* document = body.data() + h.textSize;
  if (HashOf(document, h.documentSize) != h.documentChecksum) {
    Ignoring(file, "damaged");
    return std::nullopt;
  }
  // Built straight into the result (Json::from_cbor would hand back a copy of it).
  std::optional<Json> out(std::in_place);
  try {
    nlohmann::detail::json_sax_dom_parser<Json> dom(*out, true);
    if (Json::sax_parse(document, document + h.documentSize, &dom,
                        Json::input_format_t::cbor))
      return out;
  } catch (const Json::exception&) {
  }
  Ignoring(file, "damaged");
  return std::nullopt;
}

bool SceneCache::Save(const std::string& text, const Json& document) const {
  const fs::path file = FileOf(text);
  if (file.empty()) return false;
  const std::vector<uint8_t> cbor = Json::to_cbor(document);
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormatVersion;
  h.textSize = text.size();
  h.textHash = HashOf(text.data(), text.size());
  h.documentSize = cbor.size();
  h.documentChecksum = HashOf(cbor.data(), cbor.size());
  // A copy a power cut leaves damaged fails the checks above and is made again.
  return ReplaceFile(file, {{reinterpret_cast<const char*>(&h), sizeof h}, text,
                            {reinterpret_cast<const char*>(cbor.data()), cbor.size()}});
}

}  // namespace engine
