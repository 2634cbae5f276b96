/*
 * Drives a Store through its public calls, mostly against a SQLite file in a throwaway folder, and
 * compares two views of the outcome: what the store's own reads answer, and what a separate
 * read-only connection finds in the kv table. The two can differ while a write is failing or a
 * batch is open, so the tests on those states check both. Tests of persistence end a store's life
 * by closing a scope or assigning over it, then look at the same path again.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/engine/store/StoreTestFiles.h"

namespace {

using engine::Store;
using storetest::TempDir;

// The two ends of the 64-bit range show up any narrowing on the way in or out: a 32-bit step would
// lose both, and a double cannot hold kMax exactly.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Every key and value as the file holds them, read past the store.
std::map<std::string, std::int64_t> RowsOnDisk(const std::filesystem::path& path) {
  // Being its own connection, this one sees committed rows only, so a value the store merely
  // remembers does not appear here. Read-only mode also means a missing file is not created by
  // looking for it.
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* rows = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &rows, nullptr);
  std::map<std::string, std::int64_t> found;
  while (sqlite3_step(rows) == SQLITE_ROW) {
    // Taking the key as a blob with its byte count keeps a NUL inside it. SQLite gives a null
    // pointer for a zero-length blob, hence the fallback to an empty literal.
    const char* key = static_cast<const char*>(sqlite3_column_blob(rows, 0));
    found[std::string(key ? key : "", sqlite3_column_bytes(rows, 0))] =
        sqlite3_column_int64(rows, 1);
  }
  // The statement has to go first: sqlite3_close refuses with SQLITE_BUSY while one is still open.
  sqlite3_finalize(rows);
  sqlite3_close(db);
  return found;
}

TEST(Store, SetGetHasDeleteRoundTrip) {
  TempDir dir;
  engine::LogCapture log;
  Store store = Store::Open(dir / "save.db");
  ASSERT_TRUE(store.HasPersistence());
  EXPECT_EQ(store.Path(), dir / "save.db");

  EXPECT_FALSE(store.HasKey("gold"));
  EXPECT_EQ(store.GetInt("gold"), 0);
  EXPECT_EQ(store.GetInt("gold", 250), 250);

  EXPECT_TRUE(store.SetInt("gold", 1200));
  EXPECT_TRUE(store.SetInt("gold", 1300));
  EXPECT_TRUE(store.SetInt("zero", 0));
  EXPECT_TRUE(store.SetInt("low", kMin));
  EXPECT_TRUE(store.SetInt("high", kMax));
  EXPECT_TRUE(store.HasKey("gold"));
  EXPECT_EQ(store.GetInt("gold", 250), 1300);
  EXPECT_TRUE(store.HasKey("zero")) << "a stored 0 is still a key";
  // The fallback of 7 tells a stored 0 from a missing key; with the default fallback both would
  // read 0.
  EXPECT_EQ(store.GetInt("zero", 7), 0);
  EXPECT_EQ(store.GetInt("low"), kMin);
  EXPECT_EQ(store.GetInt("high"), kMax);

  EXPECT_TRUE(store.DeleteKey("gold"));
  // Deleting an absent key succeeds, since the result tells whether the change was saved and not
  // whether the key existed.
  EXPECT_TRUE(store.DeleteKey("never-written"));
  EXPECT_FALSE(store.HasKey("gold"));
  EXPECT_EQ(store.GetInt("gold", -1), -1);

  EXPECT_TRUE(store.DeleteAll());
  EXPECT_FALSE(store.HasKey("high"));
  EXPECT_EQ(store.GetInt("low"), 0);
  EXPECT_TRUE(store.SetInt("after-clear", 5));
  EXPECT_EQ(store.GetInt("after-clear"), 5);
  EXPECT_TRUE(log.Lines().empty()) << storetest::Joined(log);
}

TEST(Store, ValuesSurviveReopen) {
  TempDir dir;
  {
    // The scope closes this store before the next one opens the file, so the later reads can't be
    // answered from its memory.
    Store store = Store::Open(dir / "save.db");
    store.SetInt("gold", 1300);
    store.SetInt("level", 4);
    store.SetInt("owned.car.3", 1);
    store.SetInt("last.daily", 1766440583);
    store.SetInt("low", kMin);
    store.SetInt("high", kMax);
    store.DeleteKey("owned.car.3");
    store.SetInt("level", 5);
  }
  {
    Store store = Store::Open(dir / "save.db");
    EXPECT_EQ(store.GetInt("gold"), 1300);
    EXPECT_EQ(store.GetInt("level"), 5);
    EXPECT_FALSE(store.HasKey("owned.car.3"));
    EXPECT_EQ(store.GetInt("last.daily"), 1766440583);
    EXPECT_EQ(store.GetInt("low"), kMin);
    EXPECT_EQ(store.GetInt("high"), kMax);
    // Order matters across the reopen: the clear must remove the old rows without taking the write
    // that follows it.
    store.DeleteAll();
    store.SetInt("fresh", 1);
  }
  Store store = Store::Open(dir / "save.db");
  EXPECT_FALSE(store.HasKey("gold"));
  EXPECT_EQ(store.GetInt("fresh"), 1);
  // Comparing the whole table catches leftover rows that asking for single keys would miss.
  EXPECT_EQ(RowsOnDisk(dir / "save.db"), (std::map<std::string, std::int64_t>{{"fresh", 1}}));
}

TEST(Store, KeysAreStoredVerbatim) {
  // Quotes and SQL fragments would break a statement built by pasting the key in, and "?1" or
  // ":value" look like bind parameters. The NUL key needs its explicit length, 3 + 1 + 6 = 10,
  // because a plain literal would stop after "nul".
  const std::string keys[] = {
      "'",
      "it's",
      "\"quoted\"",
      "x'); DROP TABLE kv; --",
      "gold' OR '1'='1",
      "?1",
      ":value",
      "%s%n",
      "",
      " padded ",
      "line\nbreak",
      std::string("nul\0inside", 10),
      "Größe-日本",
      std::string(5000, 'k'),
  };
  TempDir dir;
  std::map<std::string, std::int64_t> expected;
  {
    Store store = Store::Open(dir / "save.db");
    // Each key gets its own number, so two keys merged into one row would show up as a wrong value
    // or a missing entry.
    std::int64_t value = 1;
    for (const std::string& key : keys) {
      ASSERT_TRUE(store.SetInt(key, value)) << key;
      expected[key] = value++;
    }
    EXPECT_FALSE(store.HasKey("nul")) << "a key ends at its length, not at a NUL";
  }
  EXPECT_EQ(RowsOnDisk(dir / "save.db"), expected);
  Store store = Store::Open(dir / "save.db");
  for (const auto& [key, value] : expected) EXPECT_EQ(store.GetInt(key), value) << key;
  EXPECT_TRUE(store.DeleteKey("x'); DROP TABLE kv; --"));
  expected.erase("x'); DROP TABLE kv; --");
  EXPECT_EQ(RowsOnDisk(dir / "save.db"), expected);
}

// Another copy of the game holding a write lock makes every write fail for a while: each
// failure is reported, reads keep the new values, and they reach the file once the lock goes.
TEST(Store, FailedWritesAreReportedKeptAndRetried) {
  TempDir dir;
  Store store = Store::Open(dir / "save.db");
  ASSERT_TRUE(store.SetInt("car.1", 1));
  ASSERT_TRUE(store.SetInt("gold", 10));

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once; a plain BEGIN would hold nothing until its first
  // write, and the store's writes would succeed.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    engine::LogCapture log;
    EXPECT_FALSE(store.SetInt("gold", 99));
    EXPECT_FALSE(store.DeleteKey("car.1"));
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(log.Contains("could not save to '" + (dir / "save.db").string() + "'"))
        << storetest::Joined(log);
    EXPECT_TRUE(log.Contains("locked")) << storetest::Joined(log);
  }
  EXPECT_EQ(store.GetInt("gold"), 99);
  EXPECT_FALSE(store.HasKey("car.1"));
  // The held lock stops writers but not readers, so the old rows can be read here while the store
  // already answers 99 and no car.1.
  EXPECT_EQ(RowsOnDisk(dir / "save.db"),
            (std::map<std::string, std::int64_t>{{"car.1", 1}, {"gold", 10}}));

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  engine::LogCapture log;
  // This new write does not replace the waiting ones: by the end of Flush the file has gold at 99,
  // car.1 gone and level at 2.
  EXPECT_TRUE(store.SetInt("level", 2));
  EXPECT_TRUE(store.Flush());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(RowsOnDisk(dir / "save.db"),
            (std::map<std::string, std::int64_t>{{"gold", 99}, {"level", 2}}));

  // A change still unsaved when the store is replaced or closed gets one more attempt.
  ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(store.SetInt("gold", 100));
  // The waiting changes must keep their order. Gold 100, then the clear, then level 3 leaves only
  // level; a clear applied last would leave nothing, and a lost one would leave gold.
  EXPECT_FALSE(store.DeleteAll());
  EXPECT_FALSE(store.SetInt("level", 3));
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // The lock is already released, so the old store's last attempt can succeed; no Flush is called,
  // which leaves the replacement as the only trigger.
  store = Store::InMemory();
  EXPECT_EQ(RowsOnDisk(dir / "save.db"), (std::map<std::string, std::int64_t>{{"level", 3}}));
}

// A batch's writes are visible to reads at once and reach the file together when the outermost
// batch commits; a nested batch waits for its outer one.
TEST(Store, ABatchCommitsAllItsWritesInOneGoWhenItEnds) {
  TempDir dir;
  const auto path = dir / "save.db";
  Store store = Store::Open(path);
  ASSERT_TRUE(store.SetInt("gold", 500));
  {
    Store::Batch purchase(store);
    EXPECT_TRUE(store.SetInt("gold", 400));
    {
      Store::Batch inner(store);
      EXPECT_TRUE(store.SetInt("upgrade", 2));
      EXPECT_TRUE(store.DeleteKey("hint"));
      // True here does not mean saved: the outer batch is still open, and the file check below
      // still finds gold at 500.
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_EQ(store.GetInt("gold"), 400);
    EXPECT_EQ(store.GetInt("upgrade"), 2);
    EXPECT_EQ(RowsOnDisk(path), (std::map<std::string, std::int64_t>{{"gold", 500}}))
        << "nothing reaches the file before the outer batch ends";
  }
  // Nobody called Commit on the outer batch; leaving its scope was enough to write both changes.
  EXPECT_EQ(RowsOnDisk(path),
            (std::map<std::string, std::int64_t>{{"gold", 400}, {"upgrade", 2}}));
  // After the batch, a write is its own commit again.
  ASSERT_TRUE(store.SetInt("level", 3));
  EXPECT_EQ(RowsOnDisk(path).at("level"), 3);
  // Commit() ends the batch early; the destructor then changes nothing.
  Store::Batch early(store);
  store.SetInt("gold", 300);
  EXPECT_TRUE(early.Commit());
  EXPECT_EQ(RowsOnDisk(path).at("gold"), 300);
  // The early batch object is still alive, yet this write reaches the file at once, so an ended
  // batch no longer holds writes back.
  store.SetInt("gold", 250);
  EXPECT_EQ(RowsOnDisk(path).at("gold"), 250);
}

// Flush hands the copy of the log into the main file, and its sync, to the store's thread.
TEST(Store, FlushCheckpointsOnTheStoresOwnThread) {
  TempDir dir;
  Store store = Store::Open(dir / "save.db");
  ASSERT_TRUE(store.SetInt("gold", 1));
  // Read before Flush, because the other thread may finish its checkpoint before Flush even
  // returns.
  const long before = store.BackgroundCheckpoints();
  EXPECT_TRUE(store.Flush());
  // Waits at least 500 x 2 ms, about a second, before giving up; on a timeout the count is still
  // the old one and the check below fails.
  for (int i = 0; i < 500 && store.BackgroundCheckpoints() == before; ++i) usleep(2000);
  EXPECT_EQ(store.BackgroundCheckpoints(), before + 1);
}

TEST(Store, InMemoryStoreNeverTouchesDisk) {
  Store store = Store::InMemory();
  EXPECT_FALSE(store.HasPersistence());
  // With no file to fail on, writes, deletes and Flush all report success, so callers need no
  // special case for this kind of store.
  EXPECT_TRUE(store.SetInt("gold", 3));
  EXPECT_EQ(store.GetInt("gold"), 3);
  EXPECT_TRUE(store.DeleteKey("gold"));
  EXPECT_FALSE(store.HasKey("gold"));
  EXPECT_TRUE(store.Flush());
  store.SetInt("level", 2);
  EXPECT_TRUE(store.DeleteAll());
  EXPECT_FALSE(store.HasKey("level"));
}

}  // namespace
