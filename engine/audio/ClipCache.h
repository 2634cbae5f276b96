#pragma once
// Synthesised sound clips kept on disk, so that only the first start after a recipe changes
// pays for making its samples. A file per clip, named after a hash of the recipe and the cache
// format; a file that is unreadable, truncated or of another format is ignored and written
// again. The folder is chosen by the app (beside the save store); without one nothing is kept.
// Safe to use from any thread.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine::clipcache {

// Bumped whenever the file layout or any recipe's output changes, so old files are not used.
inline constexpr uint32_t kFormatVersion = 1;

void SetFolder(std::filesystem::path folder);  // empty: no disk cache
std::filesystem::path Folder();

// The recipe's key: the same for descriptions that make the same sound ("name" and "//"
// notes do not count).
std::string KeyOf(const nlohmann::json& recipe);
std::filesystem::path FileOf(const std::string& key);

// The samples stored under `key`, when a whole, valid file for that rate and length is there.
std::optional<std::vector<int16_t>> Load(const std::string& key, int rate, size_t count);
// Writes the file (whole or not at all); false when the folder cannot be written.
bool Save(const std::string& key, int rate, const std::vector<int16_t>& samples);

}  // namespace engine::clipcache
