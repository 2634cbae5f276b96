// Start-up to the first frame: the whole process (`dashpile --headless --frames 1`, what a
// player waits for) on the test road and the game scene and, inside one process, opening the
// store, loading the test road and running the first frame; the process without a scene (its
// shared libraries), and the game scene's meshes built afresh or reused.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Options.h"
#include "app/Session.h"
#include "engine/core/SceneCache.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/render/MeshLibrary.h"
#include "tests/support/TempDir.h"

namespace {

std::string TestRoad() {
  return std::string(DASHPILE_SOURCE_DIR) + "/assets/scenes/test_road.json";
}

std::string GameScene() {
  return std::string(DASHPILE_SOURCE_DIR) + "/assets/scenes/GameScene.json";
}

// fresh 1: each run starts beside a store of its own, so nothing made by an earlier run (the
// sounds, the parsed scene files) is there, as on a first start after installing; fresh 0: the
// same store folder every time. game 1: the game scene, 0: the test road.
void BM_ColdStartProcess(benchmark::State& state) {
  const bool fresh = state.range(0) != 0;
  const bool game = state.range(1) != 0;
  int run = 0;
  for (auto _ : state) {
    const auto folder = testsupport::TempDir() / ("start-" + std::to_string(game) + "-" +
                                                   std::to_string(fresh ? run++ : 0));
    std::filesystem::create_directories(folder);
    const std::string cmd = std::string(DASHPILE_BINARY) + " --headless --frames 1 --scene " +
                            (game ? GameScene() : TestRoad()) + " --store " +
                            (folder / "save.db").string() + " > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("dashpile failed");
      break;
    }
  }
}
BENCHMARK(BM_ColdStartProcess)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"fresh", "game"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_StartToFirstFrame(benchmark::State& state) {
  app::Options options;
  options.headless = true;
  options.scene = TestRoad();
  options.store = (testsupport::TempDir() / "start-inprocess.db").string();
  options.audio = "none";
  for (auto _ : state) {
    auto session = std::make_unique<app::Session>(options);
    session->World().Frame(options.frameTime);
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game scene's document: parsed from its JSON text (fromCopy 0, a first start) or read
// back from its kept copy in the scene cache (fromCopy 1, every later start).
void BM_GameSceneDocument(benchmark::State& state) {
  std::ifstream in(GameScene(), std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  engine::SceneCache cache;
  cache.SetFolder(testsupport::TempDir() / "start-document");
  const bool fromCopy = state.range(0) != 0;
  if (fromCopy && !cache.Save(text, engine::ParseSceneJson(text))) {
    state.SkipWithError("cannot keep the copy");
    return;
  }
  for (auto _ : state) {
    std::optional<engine::Json> document =
        fromCopy ? cache.Load(text) : std::optional(engine::ParseSceneJson(text));
    if (!document) {
      state.SkipWithError("the copy did not read back");
      break;
    }
    benchmark::DoNotOptimize(document->size());
  }
}
BENCHMARK(BM_GameSceneDocument)->Arg(0)->Arg(1)->ArgName("fromCopy")->Unit(benchmark::kMillisecond);
// The process alone: `dashpile --help` maps and links the shared libraries the executable
// needs, runs the static set-up and exits, before any scene. What the libraries cost every
// start shows here (and in `LD_DEBUG=statistics`).
void BM_ProcessWithoutScene(benchmark::State& state) {
  const std::string cmd = std::string(DASHPILE_BINARY) + " --help > /dev/null 2>&1";
  for (auto _ : state) {
    const int status = std::system(cmd.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("dashpile failed");
      break;
    }
  }
}
BENCHMARK(BM_ProcessWithoutScene)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game scene loaded again in one world, its parsed files kept: kept 0 builds every mesh
// afresh (the mesh library emptied first, as on a first load), kept 1 takes the geometry of the
// load before. The difference is what building the scene's meshes costs.
void BM_ReloadGameSceneMeshes(benchmark::State& state) {
  const bool kept = state.range(0) != 0;
  engine::World world;
  world.LoadSceneFile(GameScene());
  for (auto _ : state) {
    if (!kept) world.GetSystem<engine::MeshLibrary>().Clear();
    world.LoadSceneFile(GameScene());
  }
}
BENCHMARK(BM_ReloadGameSceneMeshes)->Arg(0)->Arg(1)->ArgName("kept")->Unit(
    benchmark::kMillisecond);

}  // namespace
