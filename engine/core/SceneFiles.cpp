#include "engine/core/SceneFiles.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine {

namespace {

// The whole file, or nothing when it cannot be read.
std::optional<std::string> Slurp(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return std::nullopt;
  std::string text;
  char chunk[1 << 16];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0;) text.append(chunk, n);
  if (std::ferror(f.get())) return std::nullopt;
  return text;
}

}  // namespace

void SceneFiles::BeginLoad() {
  ++load_;
}

std::shared_ptr<const SceneFiles::Json> SceneFiles::Read(const std::string& path,
                                                         const Parse& parse) {
  std::optional<std::string> text = Slurp(path);
  if (!text) return nullptr;
  auto it = files_.find(path);
  if (it != files_.end() && it->second.text == *text) {
    it->second.load = load_;
    ++reuses_;
    return it->second.document;
  }
  auto document = std::make_shared<const Json>(parse(*text));
  ++parses_;
  File& file = files_[path];
  file.text = std::move(*text);
  file.document = document;
  file.load = load_;
  return document;
}

void SceneFiles::EndLoad() {
  std::erase_if(files_, [this](const auto& entry) { return entry.second.load != load_; });
}

}  // namespace engine
