// The windowed game under a private Xvfb, the autopilot playing, drawn by llvmpipe on 4 threads:
// the time between frames as the game's own trace records them (its real time per frame), p50
// and p99 over 10 s after a 3 s warm-up. A steady 60 frames a second is a p99 of 16.7 ms.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/XvfbServer.h"

namespace {

pid_t StartWindowedGame(const std::filesystem::path& folder) {
  std::vector<std::string> argv{DASHPILE_BINARY, "--autopilot", "--audio", "none",
                                "--store", (folder / "save.db").string(),
                                "--analytics", (folder / "events.jsonl").string(),
                                "--trace", (folder / "trace.jsonl").string()};
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("LP_NUM_THREADS", "4", 1);
    freopen((folder / "output.txt").c_str(), "w", stdout);
    freopen((folder / "output.txt").c_str(), "a", stderr);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  return pid;
}

void BM_WindowedFramePacing(benchmark::State& state) {
  platformtest::XvfbServer server;
  std::string error;
  if (!server.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<double> gaps;
  for (auto _ : state) {
    const auto folder = testsupport::TempDir() / "window-pacing";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const pid_t pid = StartWindowedGame(folder);
    std::this_thread::sleep_for(std::chrono::seconds(14));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::ifstream trace(folder / "trace.jsonl");
    std::string line;
    double last = -1;
    while (std::getline(trace, line)) {
      const auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_discarded() || !j.contains("realTime")) continue;
      const double t = j["realTime"].get<double>();
      if (last >= 3 && t <= 13) gaps.push_back((t - last) * 1000);
      last = t;
    }
  }
  if (gaps.empty()) {
    state.SkipWithError("the windowed game wrote no frames");
    return;
  }
  std::sort(gaps.begin(), gaps.end());
  state.counters["frames"] = double(gaps.size());
  state.counters["p50_ms"] = gaps[gaps.size() / 2];
  state.counters["p99_ms"] = gaps[gaps.size() * 99 / 100];
}
BENCHMARK(BM_WindowedFramePacing)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
