/*
 * Keeps synthesised samples on disk, one file per recipe, named by a hash of the recipe's text.
 * Load accepts a file only if its header and checksum match what the caller expects, and reports
 * anything else as a plain miss. Save writes the same layout through ReplaceFile. With no folder
 * set the cache is off: FileOf gives an empty path, Load finds nothing and Save returns false.
 */
#include "engine/audio/ClipCache.h"

#include <cstring>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/ReplaceFile.h"

namespace engine::clipcache {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'D', 'P', 'C', 'L'};

// magic, format, key hash, rate, sample count, checksum of the samples; then the samples,
// 16-bit in the machine's byte order (the cache never leaves the machine).
struct Header {
  char magic[4];
  uint32_t format;
  uint64_t key;
  uint32_t rate;
  uint32_t reserved;
  uint64_t count;
  uint64_t checksum;
};
// The struct is written and read as raw bytes, so its size is part of the format: 4+4+8+4+4+8+8
// leaves no padding.
static_assert(sizeof(Header) == 40);

// Guards FolderPath, which may be touched only while this is held; Folder returns a copy so that
// callers need no lock.
std::mutex& FolderLock() {
  static std::mutex lock;
  return lock;
}

fs::path& FolderPath() {
  static fs::path folder;
  return folder;
}

uint64_t Fnv(const void* data, size_t size, uint64_t hash = 1469598103934665603ull) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  // The product wraps modulo 2^64. File names and checksums both come from this, so changing
  // either constant makes existing files miss.
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

uint64_t HashOfKey(const std::string& key) {
  return Fnv(key.data(), key.size());
}

// Drops "name" and keys beginning with "//" at the top level only, so renaming or annotating a
// clip keeps its cached file. Nested keys still count.
nlohmann::json WithoutNotes(const nlohmann::json& recipe) {
  if (!recipe.is_object()) return recipe;
  nlohmann::json out = nlohmann::json::object();
  for (auto& [k, v] : recipe.items())
    if (k != "name" && k.rfind("//", 0) != 0) out[k] = v;
  return out;
}

}  // namespace

void SetFolder(fs::path folder) {
  std::lock_guard hold(FolderLock());
  FolderPath() = std::move(folder);
}

fs::path Folder() {
  std::lock_guard hold(FolderLock());
  return FolderPath();
}

std::string KeyOf(const nlohmann::json& recipe) {
  // Object keys are sorted in a dump, so equal recipes give equal text.
  const std::string text =
      "clip format " + std::to_string(kFormatVersion) + "\n" + WithoutNotes(recipe).dump();
  // Sixteen hex digits and the terminator; smaller hashes are padded with zeros, so every key has
  // the same length.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(Fnv(text.data(), text.size())));
  return hex;
}

fs::path FileOf(const std::string& key) {
  const fs::path folder = Folder();
  return folder.empty() ? fs::path() : folder / (key + ".clip");
}

std::optional<std::vector<int16_t>> Load(const std::string& key, int rate, size_t count) {
  const fs::path file = FileOf(key);
  if (file.empty()) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return std::nullopt;
  // The count is compared before the buffer is allocated, so a damaged header cannot choose its
  // size. The key hash turns down a file stored under another key's name.
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormatVersion ||
      h.key != HashOfKey(key) || h.rate != uint32_t(rate) || h.count != count)
    return std::nullopt;
  std::vector<int16_t> samples(count);
  if (!in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(count * sizeof(int16_t))))
    return std::nullopt;
  if (in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;  // more than a clip
  if (Fnv(samples.data(), count * sizeof(int16_t)) != h.checksum) return std::nullopt;
  return samples;
}

bool Save(const std::string& key, int rate, const std::vector<int16_t>& samples) {
  const fs::path file = FileOf(key);
  if (file.empty()) return false;
  // Zeroes the reserved field too, so equal samples under one key give identical bytes.
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormatVersion;
  h.key = HashOfKey(key);
  h.rate = uint32_t(rate);
  h.count = samples.size();
  h.checksum = Fnv(samples.data(), samples.size() * sizeof(int16_t));
  return ReplaceFile(file, {{reinterpret_cast<const char*>(&h), sizeof h},
                            {reinterpret_cast<const char*>(samples.data()),
                             samples.size() * sizeof(int16_t)}});
}

}  // namespace engine::clipcache
