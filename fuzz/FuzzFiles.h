/*
 * Gives each fuzz process a temporary directory of its own and writes inputs to files.
 */
#pragma once
// A private folder for one fuzz process, emptied between inputs.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline std::filesystem::path Folder() {
  // Created once, on the first call; the process id keeps parallel runs apart.
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() /
             ("dashpile-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// Truncating drops the tail of a longer earlier input.
inline void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz
