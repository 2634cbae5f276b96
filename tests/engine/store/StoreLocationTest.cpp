/*
 * Checks where the save file goes and how an unreadable one is moved out of the way. SavePathFor
 * takes the two environment values as arguments, so its cases run without touching the real
 * environment. CorruptAsidePath picks a free name from a given time, and MoveAside renames the
 * file together with its log or puts things back on failure. The last two work on small files of
 * plain text, since neither needs a real database.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/store/StoreLocation.h"
#include "tests/engine/store/StoreTestFiles.h"

namespace {

namespace fs = std::filesystem;

// A null pointer means the variable is unset, which is distinct from set but empty. An empty
// expected path means there is no place to save.
struct Environment {
  const char* xdgDataHome;
  const char* home;
  const char* expected;
};

// An unset, empty or relative XDG_DATA_HOME falls back to .local/share under HOME. An absolute one
// is enough by itself, even without HOME. With neither usable the result is an empty path.
TEST(StoreLocation, SavePathFollowsXdgDataHome) {
  const Environment cases[] = {
      {"/data/me", "/home/me", "/data/me/dashpile/save.db"},
      {nullptr, "/home/me", "/home/me/.local/share/dashpile/save.db"},
      {"", "/home/me", "/home/me/.local/share/dashpile/save.db"},
      {"relative/data", "/home/me", "/home/me/.local/share/dashpile/save.db"},
      {"/data/me", nullptr, "/data/me/dashpile/save.db"},
      {nullptr, "", ""},
      {nullptr, nullptr, ""},
  };
  for (const Environment& env : cases) {
    // The null checks are needed because appending a null pointer to a std::string is undefined.
    SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (env.xdgDataHome ? env.xdgDataHome : "(unset)") +
                 " HOME=" + (env.home ? env.home : "(unset)"));
    EXPECT_EQ(engine::SavePathFor(env.xdgDataHome, env.home), fs::path(env.expected));
  }
}

TEST(StoreLocation, AsideNameCarriesUtcTimeAndSkipsTakenNames) {
  storetest::TempDir dir;
  const fs::path path = dir / "save.db";
  // 2026-12-22 21:56:23 UTC
  const auto when = std::chrono::system_clock::from_time_t(1797976583);
  const fs::path base = dir / "save.db.corrupt-20261222T215623Z";
  EXPECT_EQ(engine::CorruptAsidePath(path, when), base);
  storetest::WriteBytes(base, "first");
  EXPECT_EQ(engine::CorruptAsidePath(path, when), fs::path(base.string() + "-2"));
  // The name ending in -2 has no main file, just a log. It must still count as taken, or the next
  // move would overwrite that log or pair it with the wrong database.
  storetest::WriteBytes(base.string() + "-2-wal", "a log alone still takes the name");
  EXPECT_EQ(engine::CorruptAsidePath(path, when), fs::path(base.string() + "-3"));
}

TEST(StoreLocation, MoveAsideTakesSideFilesAndUndoesAPartialMove) {
  storetest::TempDir dir;
  const fs::path path = dir / "save.db", aside = dir / "aside.db";
  storetest::WriteBytes(path, "main");
  storetest::WriteBytes(path.string() + "-wal", "log");
  // MoveAside returns an empty string on success and a message on failure.
  EXPECT_EQ(engine::MoveAside(path, aside), "");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(fs::exists(path.string() + "-wal"));
  EXPECT_EQ(storetest::ReadBytes(aside), "main");
  EXPECT_EQ(storetest::ReadBytes(aside.string() + "-wal"), "log");

  // The main file cannot be renamed onto a non-empty folder: the log must come back with it.
  storetest::WriteBytes(path, "main");
  storetest::WriteBytes(path.string() + "-wal", "log");
  const fs::path blocked = dir / "blocked.db";
  fs::create_directories(blocked / "inside");
  std::string failure = engine::MoveAside(path, blocked);
  // The message has to name the file that could not be moved.
  EXPECT_NE(failure.find(path.string()), std::string::npos) << failure;
  EXPECT_EQ(storetest::ReadBytes(path), "main");
  EXPECT_EQ(storetest::ReadBytes(path.string() + "-wal"), "log");
  // No stray log may stay beside the target, where it could later be taken for part of another
  // database.
  EXPECT_FALSE(fs::exists(blocked.string() + "-wal"));
}

}  // namespace
