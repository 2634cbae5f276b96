#pragma once
// A scratch folder for test files, one per test process: ctest runs many test programs at
// once, and files with the same name in one shared folder would race.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testsupport {

inline std::filesystem::path TempDir() {
  auto dir =
      std::filesystem::temp_directory_path() / ("dashpile-tests-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace testsupport
