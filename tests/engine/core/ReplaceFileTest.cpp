// A whole file written beside its place and renamed over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/ReplaceFile.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t FilesIn(const fs::path& folder) {
  size_t n = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(ReplaceFile, WritesThePartsInOrderIntoAFolderItMakesAndReplacesWhatWasThere) {
  const fs::path folder = testsupport::TempDir() / "replace-file" / "made";
  fs::remove_all(folder.parent_path());
  const fs::path file = folder / "data.bin";
  ASSERT_TRUE(engine::ReplaceFile(file, {"head", std::string_view("\0mid", 4), "tail"}));
  EXPECT_EQ(Read(file), std::string("head\0midtail", 12));
  ASSERT_TRUE(engine::ReplaceFile(file, {"new"}));
  EXPECT_EQ(Read(file), "new");
  EXPECT_EQ(FilesIn(folder), 1u) << "no temporary file is left beside it";
}

TEST(ReplaceFile, AFileThatCannotBeWrittenLeavesNothingBehind) {
  const fs::path folder = testsupport::TempDir() / "replace-file-refused";
  fs::remove_all(folder);
  fs::create_directories(folder / "taken");
  // A folder stands where the file should go: the rename over it fails.
  EXPECT_FALSE(engine::ReplaceFile(folder / "taken", {"data"}));
  EXPECT_TRUE(fs::is_directory(folder / "taken"));
  EXPECT_EQ(FilesIn(folder), 1u) << "the temporary file is removed";
  // A regular file stands where the folder should be: nothing can be written.
  std::ofstream(folder / "plain") << "x";
  EXPECT_FALSE(engine::ReplaceFile(folder / "plain" / "data.bin", {"data"}));
  EXPECT_EQ(FilesIn(folder), 2u);
}

}  // namespace
