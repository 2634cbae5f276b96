#pragma once
// Parsed scene files kept on disk, so that a start with unchanged files reads each document
// from a compact binary copy instead of parsing its JSON text again. A file per scene
// text, named after a hash of the text; it holds the whole text it was parsed from, and is
// used only when that text equals, byte for byte, the one being loaded: the JSON is what
// counts, the copy only saves the work. Only texts that parsed without fault are kept, so a
// bad scene file is always parsed and refused with its own message. A copy that is of another
// format, made from another text, truncated or damaged is ignored with a log line, and written
// again after the parse. The folder is chosen by the app (beside the save store); without one
// nothing is kept.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SceneCache {
 public:
  using Json = nlohmann::json;

  // Bumped whenever the file layout or the way scene texts are parsed changes.
  static constexpr uint32_t kFormatVersion = 2;

  void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }  // empty: none
  const std::filesystem::path& Folder() const { return folder_; }
  // Where the copy of the document parsed from `text` is kept (empty without a folder).
  std::filesystem::path FileOf(const std::string& text) const;

  // The document parsed before from exactly `text`, when a whole, valid copy is kept.
  std::optional<Json> Load(const std::string& text) const;
  // Keeps `document` as the parse of `text`, whole or not at all; false when it cannot.
  bool Save(const std::string& text, const Json& document) const;

  // The hash that names a text's copy and checks a kept document for damage.
  static uint64_t HashOf(std::string_view bytes);
  // A value as the copies keep it: equal bytes for equal values as parsed (an integer and a
  // float of the same value differ), and no two values alike. Empty for a value no scene text
  // gives (binary data).
  static std::string TreeOf(const Json& value);

 private:
  std::filesystem::path FileNamed(uint64_t textHash) const;

  std::filesystem::path folder_;
};

}  // namespace engine
