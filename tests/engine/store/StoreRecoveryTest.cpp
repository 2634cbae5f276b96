/*
 * Checks how opening a save copes with files and places it cannot use normally. Damaged saves are
 * moved aside and replaced by a fresh store, files of another kind are left alone while the run
 * stays in memory, and single bad rows are skipped. Most cases sit in tables whose functions build
 * the file on disk; a parameterised test then opens it under a log capture and compares the log,
 * the values and the bytes left behind. The permission cases do their opening in a child process,
 * which can give up root without affecting the tests that follow.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/engine/store/StoreTestFiles.h"

namespace {

namespace fs = std::filesystem;
using engine::Store;
using storetest::TempDir;

// A linear congruential generator with a fixed start, so the bytes are the same on each run. It
// relies on unsigned wrap-around and takes the top eight bits of the state: the first step gives
// 87628868, whose top byte is 5, so the result cannot pass for a SQLite file, which starts with
// the letter S.
std::string Garbage(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 12345;
  for (char& c : bytes) {
    state = state * 1664525u + 1013904223u;
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

// A real save with enough rows to span many pages, closed cleanly.
void MakeBigSave(const fs::path& path) {
  // Closed by its destructor on return, so callers can damage the file without an open connection
  // in the way.
  Store store = Store::Open(path);
  for (int i = 0; i < 3000; ++i) store.SetInt("owned.item." + std::to_string(i), i);
}

void Truncate(const fs::path& path, std::uintmax_t size) {
  fs::resize_file(path, size);
}

// The table as this build expects it. The schema version is left out because the cases differ in
// it: 1 is current, 2 and 7 count as newer.
constexpr const char* kOurTable =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";

struct BadFile {
  const char* name;
  std::function<void(const fs::path&)> make;
};

// Pages of a closed save overwritten with garbage from `from` on.
void Scramble(const fs::path& path, std::uintmax_t from, std::size_t bytes) {
  std::string file = storetest::ReadBytes(path);
  // The offset must lie inside the file, or replace throws. As long as offset plus length also
  // stays within it, the file keeps its size and only its content is damaged.
  file.replace(from, bytes, Garbage(bytes));
  storetest::WriteBytes(path, file);
}

// Saves that SQLite cannot read through: the player's progress was in them, so they are kept.
const BadFile kBadFiles[] = {
    {"store damaged in the middle",
     [](const fs::path& p) {
       MakeBigSave(p);
       // Starting halfway leaves the header intact, so the file still looks like a SQLite database
       // and the damage shows only when its pages are read.
       Scramble(p, fs::file_size(p) / 2, 8192);
     }},
    {"store truncated to half",
     [](const fs::path& p) {
       MakeBigSave(p);
       // The header still records the full number of pages, which no longer matches the file's
       // size.
       Truncate(p, fs::file_size(p) / 2);
     }},
    {"store truncated inside its header",
     [](const fs::path& p) {
       MakeBigSave(p);
       // SQLite's header is 100 bytes long. At 60 the identifying text at the start survives but
       // the rest of the header is cut off.
       Truncate(p, 60);
     }},
};

// Files that are not a save this build reads: the player's data may be in them.
const BadFile kForeignFiles[] = {
    {"garbage bytes with a leftover log",
     [](const fs::path& p) {
       // Both the file and its log are garbage, and the test expects both back byte for byte, so
       // opening must not clear away the log either.
       storetest::WriteBytes(p, Garbage(8192));
       storetest::WriteBytes(fs::path(p.string() + "-wal"), Garbage(100));
     }},
    {"a text file", [](const fs::path& p) { storetest::WriteBytes(p, "gold=1200\n"); }},
    {"another program's database",
     [](const fs::path& p) {
       storetest::MakeDatabase(p,
                               "CREATE TABLE settings(name TEXT, volume REAL);"
                               "INSERT INTO settings VALUES('music', 0.5);");
     }},
    {"another program's database with an unmerged log",
     [](const fs::path& p) {
       storetest::MakeDatabase(p,
                               "PRAGMA journal_mode=WAL; CREATE TABLE scores(v INTEGER);"
                               "INSERT INTO scores VALUES(1);",
                               true);
     }},
    {"kv table with other columns",
     [](const fs::path& p) {
       // Table name and version both match a real save; only the columns differ, so those two
       // alone must not be enough to accept a file.
       storetest::MakeDatabase(p,
                               "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT, note TEXT);"
                               "PRAGMA user_version = 1;");
     }},
    {"save from a newer schema",
     [](const fs::path& p) {
       // The table and its row are perfectly readable. Only the version is too high, and that must
       // keep gold from being loaded.
       storetest::MakeDatabase(p, std::string(kOurTable) +
                                      "INSERT INTO kv VALUES('gold', 5); PRAGMA user_version = 2;");
     }},
};

// The moved-aside copies of `path` itself, without their side files.
std::vector<fs::path> AsideFiles(const fs::path& path) {
  std::vector<fs::path> found;
  // The parent may not exist, as with sub/save.db when its folder could not be created. That
  // counts as no copies, where listing it would fail.
  if (!fs::is_directory(path.parent_path())) return found;
  const std::string prefix = path.filename().string() + ".corrupt-";
  for (const fs::path& file : storetest::FilesStartingWith(path.parent_path(), prefix)) {
    std::string name = file.string();
    // A copy's log shares its prefix: name.corrupt-X counts as a copy, name.corrupt-X-wal does
    // not. Without this, one moved save could be counted twice.
    bool side = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
    if (!side) found.push_back(file);
  }
  return found;
}

// gtest finds this through the argument's namespace, so it has to stay beside the type. Failures
// then show the case's name instead of raw bytes.
void PrintTo(const BadFile& c, std::ostream* out) {
  *out << c.name;
}

// gtest accepts only letters and digits in case names.
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  // "a text file" becomes "atextfile". Names within one table must still differ once spaces and
  // punctuation are gone, as gtest rejects duplicates.
  std::string name;
  for (char c : std::string(info.param.name))
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name;
}

class StoreRecovery : public testing::TestWithParam<BadFile> {};

TEST_P(StoreRecovery, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
  TempDir dir;
  const fs::path path = dir / "save.db";
  const fs::path wal = path.string() + "-wal";
  GetParam().make(path);
  // Read before the store opens the path, since afterwards a different file stands there.
  const std::string original = storetest::ReadBytes(path);
  const bool hadWal = fs::exists(wal);
  const std::string originalWal = hadWal ? storetest::ReadBytes(wal) : "";
  {
    engine::LogCapture log;
    Store store = Store::Open(path);
    ASSERT_TRUE(store.HasPersistence()) << storetest::Joined(log);
    // Both keys must be gone: the new store starts empty and takes over nothing from the damaged
    // file, even where rows might still be readable.
    EXPECT_FALSE(store.HasKey("gold"));
    EXPECT_FALSE(store.HasKey("owned.item.1"));

    std::vector<fs::path> asides = AsideFiles(path);
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(storetest::ReadBytes(asides[0]), original) << "the unreadable file must be kept";
    if (hadWal) {
      EXPECT_EQ(storetest::ReadBytes(asides[0].string() + "-wal"), originalWal);
    }
    ASSERT_EQ(log.Lines().size(), 1u) << storetest::Joined(log);
    EXPECT_EQ(log.Lines()[0].find('\n'), std::string::npos) << log.Lines()[0];
    EXPECT_TRUE(log.Contains("'" + path.string() + "' is not a readable save")) << log.Lines()[0];
    for (const char* side : {"-wal", "-shm"}) {
      // The copy has a log exactly when the save had one, and it never has a shared-memory file.
      EXPECT_EQ(fs::exists(asides[0].string() + side), hadWal && side == std::string("-wal"))
          << "only side files the save had go with it: " << side;
    }
    EXPECT_TRUE(log.Contains("moved it to '" + asides[0].string() + "'")) << log.Lines()[0];

    EXPECT_TRUE(store.SetInt("gold", 9));
  }
  engine::LogCapture log;
  // A second open must be silent and add no further copy, which shows that the replacement is a
  // proper save.
  Store reopened = Store::Open(path);
  EXPECT_TRUE(log.Lines().empty()) << storetest::Joined(log);
  EXPECT_EQ(reopened.GetInt("gold"), 9);
  EXPECT_EQ(AsideFiles(path).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, StoreRecovery, testing::ValuesIn(kBadFiles), CaseName<BadFile>);

class StoreForeign : public testing::TestWithParam<BadFile> {};

TEST_P(StoreForeign, SoundDatabaseOfAnotherKindIsLeftByteIdenticalAndTheRunIsMemoryOnly) {
  TempDir dir;
  const fs::path path = dir / "save.db";
  const fs::path wal = path.string() + "-wal";
  GetParam().make(path);
  const std::string original = storetest::ReadBytes(path);
  const bool hadWal = fs::exists(wal);
  const std::string originalWal = hadWal ? storetest::ReadBytes(wal) : "";
  // The second round shows that the first left nothing behind: gold was set to 9 in memory, yet it
  // must be missing again, and the verdict on the file must be the same.
  for (int run = 0; run < 2; ++run) {
    engine::LogCapture log;
    Store store = Store::Open(path);
    EXPECT_FALSE(store.HasPersistence());
    EXPECT_FALSE(store.HasKey("gold")) << "nothing is read from a file this build does not know";
    ASSERT_EQ(log.Lines().size(), 1u) << storetest::Joined(log);
    EXPECT_TRUE(log.Contains("'" + path.string() + "' is ")) << log.Lines()[0];
    EXPECT_TRUE(log.Contains("left untouched")) << log.Lines()[0];
    EXPECT_TRUE(log.Contains("progress will not be saved")) << log.Lines()[0];
    EXPECT_TRUE(store.SetInt("gold", 9));
    EXPECT_EQ(store.GetInt("gold"), 9);
    // Flush reports success even though this store has no file to write to.
    EXPECT_TRUE(store.Flush());
  }
  EXPECT_EQ(storetest::ReadBytes(path), original);
  if (hadWal) {
    EXPECT_EQ(storetest::ReadBytes(wal), originalWal);
  }
  EXPECT_TRUE(AsideFiles(path).empty());
}

INSTANTIATE_TEST_SUITE_P(Foreign, StoreForeign, testing::ValuesIn(kForeignFiles),
                         CaseName<BadFile>);

TEST(StoreForeignWhy, TheMessageSaysWhatKindOfFileItIs) {
  TempDir dir;
  storetest::MakeDatabase(dir / "newer.db", std::string(kOurTable) + "PRAGMA user_version = 7;");
  storetest::MakeDatabase(dir / "other.db", "CREATE TABLE scores(v INTEGER);");
  engine::LogCapture log;
  // Each temporary store is gone by the end of its statement. The order of the two opens fixes
  // which log line is checked for which file.
  Store::Open(dir / "newer.db");
  Store::Open(dir / "other.db");
  ASSERT_EQ(log.Lines().size(), 2u) << storetest::Joined(log);
  EXPECT_NE(log.Lines()[0].find("a save from a newer version of the game (schema version 7"),
            std::string::npos)
      << log.Lines()[0];
  EXPECT_NE(log.Lines()[1].find("another program's database (it has no kv table)"),
            std::string::npos)
      << log.Lines()[1];
}

struct BadRow {
  const char* name;
  const char* sql;   // one bad row among good ones
  const char* says;  // what the log line names
  // Tells the test whether its later write to gold hits the bad row or a different one.
  const char* key;   // the key whose row is bad
};

// SQLite's column types convert only where nothing is lost, so 'lots' stays text and 2.5 stays a
// fraction in an INTEGER column, and a blob stays a blob in a TEXT one. The blob's first byte is
// the escape character, which the log must spell out as \x1b instead of printing it raw.
const BadRow kBadRows[] = {
    {"value that is not an integer", "INSERT INTO kv VALUES('gold', 'lots');",
     "the value of key 'gold', which is not an integer", "gold"},
    {"value that is a fraction", "INSERT INTO kv VALUES('gold', 2.5);",
     "the value of key 'gold', which is not an integer", "gold"},
    {"key that is not text", "INSERT INTO kv VALUES(x'1b5b32', 1);",
     "a row whose key '\\x1b[2' is not text", "\x1b[2"},
};

void PrintTo(const BadRow& c, std::ostream* out) {
  *out << c.name;
}

class StoreBadRow : public testing::TestWithParam<BadRow> {};

TEST_P(StoreBadRow, IsSkippedWithALogLineAndTheRestIsKept) {
  TempDir dir;
  const fs::path path = dir / "save.db";
  storetest::MakeDatabase(path, std::string(kOurTable) +
                                    "INSERT INTO kv VALUES('level', 3);"
                                    "INSERT INTO kv VALUES('owned.car.2', 1);" +
                                    GetParam().sql + "PRAGMA user_version = 1;");
  {
    engine::LogCapture log;
    Store store = Store::Open(path);
    EXPECT_TRUE(store.HasPersistence());
    EXPECT_EQ(store.GetInt("level"), 3);
    EXPECT_EQ(store.GetInt("owned.car.2"), 1);
    EXPECT_FALSE(store.HasKey("gold"));
    ASSERT_EQ(log.Lines().size(), 1u) << storetest::Joined(log);
    EXPECT_TRUE(log.Contains("'" + path.string() + "': skipped " + GetParam().says)) << log.Lines()[0];
    EXPECT_TRUE(AsideFiles(path).empty());
    // Where gold was the bad row, this write has to replace it, though the store never loaded that
    // key.
    EXPECT_TRUE(store.SetInt("gold", 40));
  }
  engine::LogCapture log;
  Store reopened = Store::Open(path);
  EXPECT_EQ(reopened.GetInt("gold"), 40);
  EXPECT_EQ(reopened.GetInt("level"), 3);
  // In the blob case the bad row has another key and the write to gold does not touch it, so
  // silence on reopening is not demanded there.
  if (std::string(GetParam().key) == "gold") {
    EXPECT_TRUE(log.Lines().empty())
        << "the write replaced the bad row: " << storetest::Joined(log);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, StoreBadRow, testing::ValuesIn(kBadRows), CaseName<BadRow>);

TEST(StoreRecoveryAgain, EachUnreadableFileGetsItsOwnAsideName) {
  TempDir dir;
  const fs::path path = dir / "save.db";
  engine::LogCapture log;
  MakeBigSave(path);
  Truncate(path, fs::file_size(path) / 2);
  const std::string first = storetest::ReadBytes(path);
  Store::Open(path);
  // Removes the fresh save that the open above put in place, so the second big save is built from
  // nothing.
  fs::remove(path);
  MakeBigSave(path);
  // Cut to a third where the first was cut to a half, so the two copies differ and can be told
  // apart by content.
  Truncate(path, fs::file_size(path) / 3);
  const std::string second = storetest::ReadBytes(path);
  Store::Open(path);

  std::vector<fs::path> asides = AsideFiles(path);
  ASSERT_EQ(asides.size(), 2u);
  std::vector<std::string> kept = {storetest::ReadBytes(asides[0]),
                                   storetest::ReadBytes(asides[1])};
  // Either order is accepted, because the test does not rely on how the copies are named or
  // listed.
  EXPECT_TRUE((kept == std::vector{first, second}) || (kept == std::vector{second, first}));
}

struct Unusable {
  const char* name;
  std::function<fs::path(const TempDir&)> make;  // returns the path to open
  const char* logSays;
};

const Unusable kUnusable[] = {
    {"folder is a file",
     [](const TempDir& d) {
       // A regular file where a folder is needed makes creating anything beneath it fail, even for
       // root.
       storetest::WriteBytes(d / "blocker", "x");
       return d / "blocker" / "dashpile" / "save.db";
     },
     "cannot create the folder"},
    {"save path is a folder",
     [](const TempDir& d) {
       // The inner folder makes save.db non-empty and gives the test something to look for
       // afterwards.
       fs::create_directories(d / "save.db" / "inside");
       return d / "save.db";
     },
     "it is not a regular file"},
    {"no save location", [](const TempDir&) { return fs::path(); }, "no save location"},
};

void PrintTo(const Unusable& c, std::ostream* out) {
  *out << c.name;
}

class StoreFallback : public testing::TestWithParam<Unusable> {};

TEST_P(StoreFallback, UnusableLocationRunsInMemory) {
  TempDir dir;
  const fs::path path = GetParam().make(dir);
  engine::LogCapture log;
  Store store = Store::Open(path);
  EXPECT_FALSE(store.HasPersistence());
  ASSERT_EQ(log.Lines().size(), 1u) << storetest::Joined(log);
  EXPECT_TRUE(log.Contains(GetParam().logSays)) << log.Lines()[0];
  EXPECT_TRUE(log.Contains("progress will not be saved")) << log.Lines()[0];
  EXPECT_TRUE(store.SetInt("gold", 40));
  EXPECT_EQ(store.GetInt("gold"), 40);
  EXPECT_TRUE(store.DeleteKey("gold"));
  EXPECT_FALSE(store.HasKey("gold"));
  // Looks beside dir's save.db instead of beside path, which is empty in one case and lies below a
  // regular file in another.
  EXPECT_TRUE(AsideFiles(dir / "save.db").empty()) << "nothing is moved aside";
  if (fs::is_directory(dir / "save.db")) {
    EXPECT_TRUE(fs::exists(dir / "save.db" / "inside")) << "the folder is left as it was";
  }
}

INSTANTIATE_TEST_SUITE_P(Locations, StoreFallback, testing::ValuesIn(kUnusable),
                         CaseName<Unusable>);

// Root ignores file permissions, so these checks drop to an unprivileged user first.
void BecomeUnprivileged() {
  if (geteuid() != 0) return;
  // The group goes first: once the user id is dropped, the process no longer has the right to
  // change its group.
  if (setgid(65534) != 0 || setuid(65534) != 0) {
    std::perror("cannot drop to user nobody");
    _exit(10);
  }
}

// Runs in a forked child; reports through its exit code and stderr.
[[noreturn]] void OpenUnprivileged(const fs::path& path, const std::string& logSays,
                                   std::int64_t goldBefore) {
  BecomeUnprivileged();
  int failures = 0;
  // Counts failures and carries on instead of stopping, so one run of the child prints everything
  // that went wrong.
  auto check = [&failures](bool ok, const char* what) {
    if (!ok) std::fprintf(stderr, "failed: %s\n", what), ++failures;
  };
  engine::LogCapture log;
  Store store = Store::Open(path);
  std::fprintf(stderr, "log:\n%s", storetest::Joined(log).c_str());
  check(!store.HasPersistence(), "runs without persistence");
  check(log.Lines().size() == 1, "one log line");
  check(log.Contains(logSays), "log names the cause");
  // If the folder cannot be created, the message may name only the folder, so the full path is not
  // required there.
  check(log.Contains(path.string()) || logSays == std::string("cannot create the folder"),
        "log names the file");
  check(log.Contains("will not be saved"), "log says progress is not saved");
  check(store.GetInt("gold") == goldBefore, "readable progress is loaded");
  check(store.SetInt("gold", 77) && store.GetInt("gold") == 77, "writes work in memory");
  // Leaves at once, without destructors or exit handlers, because this is a copy of the test
  // process. The exit code is the only result the parent checks.
  _exit(failures == 0 ? 0 : 1);
}

struct Locked {
  const char* name;
  // Runs while the folder is still writable; the modes below are applied afterwards.
  std::function<void(const fs::path& folder)> fill;
  const char* file;
  const char* logSays;
  // What gold must read after opening. 0 stands for nothing loaded, as a missing key reads as 0.
  std::int64_t goldBefore;
  // By default neither the folder nor the file can be written. Cases that need one of them
  // writable override its mode.
  fs::perms folderMode = fs::perms(0555);
  fs::perms fileMode = fs::perms(0444);
};

const Locked kLocked[] = {
    {"cannot create the file", [](const fs::path&) {}, "save.db", "cannot open", 0},
    {"cannot create the folder", [](const fs::path&) {}, "sub/save.db", "cannot create the folder",
     0},
    // SQLite needs to create a shared-memory file to read a WAL save; where it may, the
    // progress is loaded, else the store starts empty. The file is untouched either way.
    {"read-only save in a writable folder",
     [](const fs::path& f) { Store::Open(f / "save.db").SetInt("gold", 31); }, "save.db",
     "is read-only", 31, fs::perms(0777)},
    {"read-only save in a read-only folder",
     [](const fs::path& f) { Store::Open(f / "save.db").SetInt("gold", 31); }, "save.db",
     "is loaded but will not be saved", 31},
    {"writable save in a read-only folder",
     [](const fs::path& f) { Store::Open(f / "save.db").SetInt("gold", 777); }, "save.db",
     "is loaded but will not be saved", 777, fs::perms(0555), fs::perms(0666)},
    {"damaged save that cannot be moved aside",
     [](const fs::path& f) {
       // Moving a file aside needs write permission on its folder, which the default mode
       // withholds, so the damaged save has to stay where it is.
       MakeBigSave(f / "save.db");
       Truncate(f / "save.db", fs::file_size(f / "save.db") / 2);
     },
     "save.db", "could not be moved aside", 0},
    {"text file where the save should be",
     [](const fs::path& f) { storetest::WriteBytes(f / "save.db", "my notes\n"); }, "save.db",
     "is not a save (it is no SQLite database); it is left untouched", 0, fs::perms(0777),
     fs::perms(0666)},
};

void PrintTo(const Locked& c, std::ostream* out) {
  *out << c.name;
}

// The ending DeathTest makes gtest run this suite ahead of the ordinary ones, which suits tests
// that start child processes.
class StoreLockedDeathTest : public testing::TestWithParam<Locked> {};

TEST_P(StoreLockedDeathTest, UnwritableLocationRunsInMemoryAndTouchesNothing) {
  TempDir dir;
  const fs::path folder = dir / "locked";
  fs::create_directory(folder);
  GetParam().fill(folder);
  const fs::path path = folder / GetParam().file;
  const std::string before = fs::exists(path) ? storetest::ReadBytes(path) : "";

  // Lets the unprivileged child pass through the temporary folder; otherwise it could be stopped
  // there and never meet the permissions under test.
  fs::permissions(dir.Path(), fs::perms(0755));
  fs::permissions(folder, GetParam().folderMode);
  if (fs::exists(path)) fs::permissions(path, GetParam().fileMode);
  // The statement runs in a child process, so dropping privileges there leaves the parent able to
  // restore the modes and read the file.
  EXPECT_EXIT(OpenUnprivileged(path, GetParam().logSays, GetParam().goldBefore),
              testing::ExitedWithCode(0), "");
  // Restored before the checks, and so that the temporary folder can be cleaned up when the test
  // ends.
  fs::permissions(folder, fs::perms(0755));

  EXPECT_TRUE(AsideFiles(path).empty());
  // An empty string means there was no file to begin with, so there is nothing to compare.
  if (!before.empty()) {
    EXPECT_EQ(storetest::ReadBytes(path), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Permissions, StoreLockedDeathTest, testing::ValuesIn(kLocked),
                         CaseName<Locked>);

}  // namespace
