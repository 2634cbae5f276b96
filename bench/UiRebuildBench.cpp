// The game scene's UI turned into the overlay's quads once, in the run under the autopilot (the
// score, the gold, the progress bar and the hints on the screen): what a windowed frame spends
// on the UI before it draws (the frame's own logic is not timed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/Autopilot.h"
#include "app/Options.h"
#include "app/Session.h"
#include "engine/ui/UiOverlay.h"
#include "tests/support/TempDir.h"

namespace {

void BM_UiRebuildGameScene(benchmark::State& state) {
  app::Options options;
  options.headless = true;
  options.store = (testsupport::TempDir() / "ui-bench.db").string();
  options.audio = "none";
  std::filesystem::remove(options.store);
  app::Session session(options);
  engine::World& world = session.World();
  app::Autopilot pilot(world, nullptr);
  world.SetInputSource(&pilot);
  for (int f = 0; f < 240; ++f) world.Frame(options.frameTime);
  auto& overlay = world.GetSystem<engine::UiOverlay>();
  for (auto _ : state) {
    world.Frame(options.frameTime);
    const auto t0 = std::chrono::steady_clock::now();
    overlay.Rebuild();
    benchmark::DoNotOptimize(world.GetSystem<engine::Overlay2D>().quads.data());
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  world.SetInputSource(nullptr);
  state.counters["quads"] = double(world.GetSystem<engine::Overlay2D>().quads.size());
}
BENCHMARK(BM_UiRebuildGameScene)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
