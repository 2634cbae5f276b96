// Checkpoints of the save's log run on a thread of their own: writes neither run them nor wait
// for them, and every write is still committed when it returns.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include "StoreTestFiles.h"
#include "engine/store/Store.h"

namespace {

using storetest::TempDir;

// Removes the hook however a test ends.
struct HookGuard {
  ~HookGuard() { engine::StoreCheckpointer::SetCheckpointHook(nullptr); }
};

// Waits (bounded, so a broken store fails the test instead of hanging it) for a condition
// that another thread makes true.
template <class Fn>
bool Eventually(Fn&& done) {
  for (int i = 0; i < 20000 && !done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return done();
}

TEST(StoreCheckpoint, AWriteReturnsWhileACheckpointRuns) {
  TempDir dir;
  HookGuard guard;
  std::atomic<bool> inside{false};
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> heldTooLong{false};
  std::once_flag first;
  engine::StoreCheckpointer::SetCheckpointHook([&] {
    std::call_once(first, [&] {
      inside = true;
      // Held here until the test has written; a store whose writes waited for this
      // checkpoint would keep the test from getting there.
      if (released.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
        heldTooLong = true;
    });
  });
  {
    engine::Store store = engine::Store::Open(dir / "save.db");
    ASSERT_TRUE(store.HasPersistence());
    int i = 0;
    for (; i < 100000 && !inside; ++i) ASSERT_TRUE(store.SetInt("k" + std::to_string(i % 50), i));
    ASSERT_TRUE(inside) << "no checkpoint began after " << i << " writes";
    EXPECT_EQ(store.BackgroundCheckpoints(), 0);  // the first one is still under way
    for (int j = 0; j < 300; ++j) ASSERT_TRUE(store.SetInt("during" + std::to_string(j), j));
    EXPECT_EQ(store.BackgroundCheckpoints(), 0);
    release.set_value();
    EXPECT_TRUE(Eventually([&] { return store.BackgroundCheckpoints() >= 1; }));
    EXPECT_FALSE(heldTooLong);
  }
  engine::Store again = engine::Store::Open(dir / "save.db");
  EXPECT_EQ(again.GetInt("during299", -1), 299);
  EXPECT_EQ(again.GetInt("during0", -1), 0);
}

TEST(StoreCheckpoint, CheckpointsRunOffTheWritingThreadAndKeepTheLogSmall) {
  TempDir dir;
  HookGuard guard;
  std::mutex lock;
  std::set<std::thread::id> threads;
  engine::StoreCheckpointer::SetCheckpointHook([&] {
    std::lock_guard hold(lock);
    threads.insert(std::this_thread::get_id());
  });
  engine::Store store = engine::Store::Open(dir / "save.db");
  for (int i = 0; i < 6000; ++i) ASSERT_TRUE(store.SetInt("item" + std::to_string(i), i));
  EXPECT_TRUE(Eventually([&] { return store.BackgroundCheckpoints() >= 2; }));
  {
    std::lock_guard hold(lock);
    ASSERT_FALSE(threads.empty());
    EXPECT_FALSE(threads.count(std::this_thread::get_id()));
  }
  // Without checkpoints every commit would add to the log for good; once a checkpoint has
  // caught up, the next commit starts the log again from the top, so the file stops growing.
  const auto wal = dir / "save.db-wal";
  int tick = 0, steady = 0;
  auto size = storetest::fs::file_size(wal);
  EXPECT_TRUE(Eventually([&] {
    EXPECT_TRUE(store.SetInt("tick", ++tick));
    const auto now = storetest::fs::file_size(wal);
    steady = now == size ? steady + 1 : 0;
    size = now;
    return steady >= 50;
  })) << "the log still grows after "
      << tick << " more writes";
  // Written and checkpointed, all of it reads back from a fresh open.
  engine::Store again = engine::Store::Open(dir / "save.db");
  EXPECT_EQ(again.GetInt("item5999", -1), 5999);
  EXPECT_EQ(again.GetInt("item0", -1), 0);
}

}  // namespace
