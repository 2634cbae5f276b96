// The game scene drawn off-screen at the phone's 540x960 while the autopilot drives: the time
// of one Draw with the read-back of the pixels (which waits for llvmpipe to finish), median and
// p99, and the draw calls. Mesa takes llvmpipe's thread count from LP_NUM_THREADS when the
// context is made, so run it once per count:
//   LP_NUM_THREADS=1 build/release/dashpile_bench --benchmark_filter=BM_DrawGameScene
//   LP_NUM_THREADS=4 build/release/dashpile_bench --benchmark_filter=BM_DrawGameScene
// BM_FirstDrawnFrames: the first drawn frames of a start.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/Autopilot.h"
#include "app/Options.h"
#include "app/Session.h"
#include "engine/render/Renderer.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// The game scene on a fresh save, drawn off-screen at 540x960 while the autopilot plays it.
struct DrawnGame {
  app::Options options;
  std::unique_ptr<engine::Renderer> renderer;
  std::optional<app::Session> session;
  std::optional<app::Autopilot> pilot;

  explicit DrawnGame(const char* storeName) {
    options.headless = true;
    options.store = (testsupport::TempDir() / storeName).string();
    options.audio = "none";
    std::filesystem::remove(options.store);
    renderer = engine::Renderer::CreateOffscreen(540, 960);
    if (!renderer) return;
    session.emplace(options);
    pilot.emplace(session->World(), nullptr);
    session->World().SetInputSource(&*pilot);
  }
  ~DrawnGame() {
    if (session) session->World().SetInputSource(nullptr);
  }
  void Frames(int n) {
    for (int f = 0; f < n; ++f) session->World().Frame(options.frameTime);
  }
  // One Draw with the read-back of its pixels, in milliseconds.
  double TimedDraw() {
    const auto t0 = Clock::now();
    renderer->Draw(session->World());
    benchmark::DoNotOptimize(renderer->ReadPixels().data());
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
};

void BM_DrawGameScene(benchmark::State& state) {
  DrawnGame game("draw-bench.db");
  if (!game.renderer) {
    state.SkipWithError("no off-screen GL");
    return;
  }
  game.Frames(240);  // into the run: the title panel is tapped away and the road fills
  std::vector<double> drawMs;
  for (auto _ : state) {
    game.Frames(1);
    drawMs.push_back(game.TimedDraw());
  }
  std::sort(drawMs.begin(), drawMs.end());
  const char* threads = std::getenv("LP_NUM_THREADS");
  state.counters["llvmpipe_threads"] = threads ? std::atof(threads) : 0;  // 0: Mesa's default
  state.counters["median_ms"] = drawMs[drawMs.size() / 2];
  state.counters["p99_ms"] = drawMs[drawMs.size() * 99 / 100];
  state.counters["draw_calls"] = game.renderer->LastDrawCalls();
}
BENCHMARK(BM_DrawGameScene)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// A start's first drawn frames: the first (the title, where the renderer builds its drawing
// states) and the first one of play after it, 300 frames on, with the road, the traffic and the
// car's marks in view. Run it alone (a GL context made before in the process leaves llvmpipe
// warmer than a start finds it); Mesa's disk cache is left as it is.
void BM_FirstDrawnFrames(benchmark::State& state) {
  std::vector<double> titleMs, playMs;
  for (auto _ : state) {
    DrawnGame game("first-frames-bench.db");
    if (!game.renderer) {
      state.SkipWithError("no off-screen GL");
      return;
    }
    game.Frames(1);
    titleMs.push_back(game.TimedDraw());
    game.Frames(299);
    playMs.push_back(game.TimedDraw());
  }
  std::sort(titleMs.begin(), titleMs.end());
  std::sort(playMs.begin(), playMs.end());
  state.counters["title_ms"] = titleMs[titleMs.size() / 2];
  state.counters["first_play_ms"] = playMs[playMs.size() / 2];
}
BENCHMARK(BM_FirstDrawnFrames)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
