// Latency of one committed SetInt, and of one purchase (two keys in one batch): the game writes
// progress from the frame loop, so the tail (p99, worst) matters as much as the median; the
// goal for the worst is 500 us. Each call is timed on its own and reported as counters; the
// store's own thread checkpoints the log meanwhile, as it does in the game.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/store/Store.h"

namespace {

namespace fs = std::filesystem;

class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "dashpile-store-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

double Percentile(const std::vector<double>& sorted, double fraction) {
  if (sorted.empty()) return 0;
  auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
  return sorted[index];
}

void ReportLatency(benchmark::State& state, std::vector<double> micros) {
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = Percentile(micros, 0.50);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.counters["max_us"] = micros.empty() ? 0 : micros.back();
  // How often the frame-thread goal (500 us) is missed, and so whether the worst is one stall
  // of a loaded machine or a pattern of the store.
  state.counters["over_500us"] =
      double(micros.end() - std::upper_bound(micros.begin(), micros.end(), 500.0));
}

// Times one committed write (`write(store, i)`, false when it failed) per iteration, on a store
// in a fresh folder whose own thread checkpoints meanwhile.
void TimeCommits(benchmark::State& state,
                 const std::function<bool(engine::Store&, std::int64_t)>& write) {
  BenchFolder folder;
  engine::Store store = engine::Store::Open(folder.Path() / "save.db");
  if (!store.HasPersistence()) {
    state.SkipWithError("no writable store");
    return;
  }
  std::vector<double> micros;
  micros.reserve(state.max_iterations);
  std::int64_t i = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    bool saved = write(store, i);
    auto end = std::chrono::steady_clock::now();
    if (!saved) {
      state.SkipWithError("the write failed");
      break;
    }
    std::chrono::duration<double> took = end - start;
    state.SetIterationTime(took.count());
    micros.push_back(took.count() * 1e6);
    ++i;
  }
  state.counters["checkpoints"] = double(store.BackgroundCheckpoints());
  ReportLatency(state, std::move(micros));
}

// SetInt(keys[i % keys.size()], i), one call at a time.
void TimeWrites(benchmark::State& state, const std::vector<std::string>& keys) {
  TimeCommits(state, [&keys](engine::Store& store, std::int64_t i) {
    return store.SetInt(keys[size_t(i) % keys.size()], i);
  });
}

// A purchase: the gold and the item bought, committed together.
void BM_StoreBatchPurchase(benchmark::State& state) {
  TimeCommits(state, [](engine::Store& store, std::int64_t i) {
    engine::Store::Batch purchase(store);
    store.SetInt("Gold", 1000000 - i);
    store.SetInt("LevelUp" + std::to_string(i % 3), i);
    return purchase.Commit();
  });
}

std::vector<std::string> Keys(const std::string& prefix, int count) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back(prefix + std::to_string(i));
  return keys;
}

// The common case: a handful of counters (gold, distance, daily stamps) rewritten again and again.
void BM_StoreSetIntUpdate(benchmark::State& state) {
  TimeWrites(state, Keys("progress.", 16));
}

// Every write adds a new key, so the table and its index keep growing.
void BM_StoreSetIntInsert(benchmark::State& state) {
  TimeWrites(state, Keys("owned.item.", static_cast<int>(state.max_iterations)));
}

BENCHMARK(BM_StoreSetIntUpdate)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreSetIntInsert)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreBatchPurchase)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
