#pragma once
// A scratch folder for test files, one per test process: ctest runs many test programs at
// once, and files with the same name in one shared folder would race. The folder goes with
// the process, so a test run leaves nothing behind in the system's temp folder.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

inline std::filesystem::path TempDir() {
  struct Folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("dashpile-tests-" + std::to_string(::getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
      std::error_code ignored;  // nothing to report at exit; a leftover folder is harmless
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Folder folder;
  std::filesystem::create_directories(folder.path);  // a test may have emptied it
  return folder.path;
}

}  // namespace testsupport
