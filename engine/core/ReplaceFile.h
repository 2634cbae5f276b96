#pragma once
// Writes a whole file so that a reader never sees half of it: the bytes go to a file beside it,
// which is then renamed over it. The folder is made when missing. Not synced: what a power cut
// leaves must be checked by whoever reads it (the caches do, and make the file again).
#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace engine {

// The parts are written one after another. False, with nothing left behind, when the file
// cannot be written or renamed into place.
bool ReplaceFile(const std::filesystem::path& file, std::initializer_list<std::string_view> parts);

}  // namespace engine
