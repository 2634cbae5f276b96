// The test-road drive headless, as fast as one thread runs it: game seconds per wall-clock
// second ("x_realtime"). Same scene, seed and swipes as the callgrind runs use.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/Options.h"
#include "app/Session.h"
#include "engine/core/ScriptInput.h"
#include "tests/support/DriveScenario.h"
#include "tests/support/TempDir.h"

namespace {

// Loading the scene, parsing the script and tearing down happen while the timer is paused, so only
// the frames are measured.
void BM_TestRoadDriveHeadless(benchmark::State& state) {
  const long frames = state.range(0);
  app::Options options;
  options.headless = true;
  options.scene = std::string(DASHPILE_SOURCE_DIR) + "/assets/scenes/test_road.json";
  // A store of its own keeps the benchmark away from the player's save.
  options.store = (testsupport::TempDir() / "drive-bench.db").string();
  options.seed = 7;
  options.audio = "none";
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto session = std::make_unique<app::Session>(options);
    engine::ScriptInput script = engine::ScriptInput::Parse(drivescenario::SwipeScript(frames));
    engine::World& world = session->World();
    world.SetInputSource(&script);
    state.ResumeTiming();
    // Wall time is also taken by hand, because the counters below need it as a plain number.
    const auto start = std::chrono::steady_clock::now();
    for (long f = 0; f < frames; ++f) world.Frame(options.frameTime);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds += double(frames) * options.frameTime;
    state.PauseTiming();
    // The script is destroyed before the session would be, so the world drops it first; the
    // explicit reset keeps teardown out of the timing.
    world.SetInputSource(nullptr);
    session.reset();
    state.ResumeTiming();
  }
  state.counters["x_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  // With 36000 frames in 6 wall seconds this gives about 167, and x_realtime is 100. The maximum
  // with 1 prevents a division by zero.
  state.counters["us_per_frame"] =
      1e6 * wallSeconds / double(std::max<long>(1, frames * long(state.iterations())));
}
// At the default 1/60 second per frame, 36000 frames are 600 game seconds, so one iteration is
// enough.
BENCHMARK(BM_TestRoadDriveHeadless)
    ->Arg(36000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
