// Restarting a run of the game scene: from StageManager::Restart() (the result panel's restart
// control) to the first frame of the new run, updated and, with an off-screen renderer at the
// phone's 540x960, drawn. The reload happens at the end of the frame in which Restart is
// called, so the time is that frame, the reload and the new scene's first frame. A player
// waits for all of it between two runs; it should stay well under 30 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Options.h"
#include "app/Session.h"
#include "engine/render/Renderer.h"
#include "stage/StageManager.h"
#include "tests/support/TempDir.h"

namespace {

constexpr float kFrame = 1 / 60.0f;
constexpr int kFramesPerRun = 10;  // a few frames of each run before its restart

app::Options GameOptions() {
  app::Options o;
  o.headless = true;
  o.store = (testsupport::TempDir() / "restart-bench.db").string();
  o.audio = "none";
  return o;
}

game::StageManager* Stage(engine::World& world) {
  return world.FindFirst<game::StageManager>();
}

// What is timed, by itself so that callgrind can count it alone:
//   valgrind --tool=callgrind --toggle-collect='*TimedRestart*' build/release/dashpile_bench
//     --benchmark_filter='BM_RestartToFirstFrame/' --benchmark_min_time=0.01
[[gnu::noinline]] void TimedRestart(engine::World& world, game::StageManager& stage,
                                    engine::Renderer* renderer) {
  stage.Restart();
  world.Frame(kFrame);  // the frame of the restart call; the scene reloads at its end
  world.Frame(kFrame);  // the new run's first frame
  if (renderer) {
    renderer->Draw(world);
    // Reading a pixel waits for the frame to be finished.
    benchmark::DoNotOptimize(renderer->ReadPixels().data());
  }
}

// Times Restart() to the end of the new run's first frame (and its drawing, with a renderer).
// The first restart of a process is timed apart from the later ones: it is the one that
// finds nothing kept from an earlier load of the scene.
void TimeRestarts(benchmark::State& state, engine::Renderer* renderer) {
  const app::Options options = GameOptions();
  auto session = std::make_unique<app::Session>(options);
  engine::World& world = session->World();
  auto runFrames = [&] {
    for (int i = 0; i < kFramesPerRun; ++i) {
      world.Frame(kFrame);
      if (renderer) renderer->Draw(world);
    }
    if (renderer) renderer->ReadPixels();
  };
  runFrames();
  long restarts = 0;
  for (auto _ : state) {
    game::StageManager* stage = Stage(world);
    if (!stage) {
      state.SkipWithError("the game scene has no StageManager");
      return;
    }
    TimedRestart(world, *stage, renderer);
    ++restarts;
    state.PauseTiming();
    if (Stage(world) == stage) state.SkipWithError("the scene was not reloaded");
    runFrames();
    state.ResumeTiming();
  }
  state.counters["objects"] = double(world.ObjectCount());
  state.counters["restarts"] = double(restarts);
}

void BM_RestartToFirstFrame(benchmark::State& state) {
  TimeRestarts(state, nullptr);
}
BENCHMARK(BM_RestartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RestartToFirstFrameDrawn(benchmark::State& state) {
  auto renderer = engine::Renderer::CreateOffscreen(540, 960);
  if (!renderer) {
    state.SkipWithError("no off-screen OpenGL context");
    return;
  }
  TimeRestarts(state, renderer.get());
}
BENCHMARK(BM_RestartToFirstFrameDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first load of the scene in a fresh world, for comparison: what a cache may not help.
void BM_FirstLoadOfGameScene(benchmark::State& state) {
  const app::Options options = GameOptions();
  for (auto _ : state) {
    auto session = std::make_unique<app::Session>(options);
    session->World().Frame(kFrame);
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstLoadOfGameScene)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
