// Frame loop overhead: 10,000 objects, each with one component that works every frame and
// one that works every fixed step.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/World.h"

namespace {

struct FrameWork : engine::Component {
  float angle = 0;
  void Update() override { angle += GetTime().deltaTime; }
};

struct StepWork : engine::Component {
  float height = 0;
  void FixedUpdate() override { height += 0.001f; }
};

DASHPILE_COMPONENT(FrameWork)
DASHPILE_COMPONENT(StepWork)

void BM_FrameLoop10kObjects(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < 10000; ++i) {
    engine::Object* o = world.CreateObject("o");
    o->AddComponent<FrameWork>();
    o->AddComponent<StepWork>();
  }
  world.Frame(0.02f);                       // first enables
  for (auto _ : state) world.Frame(0.02f);  // one fixed step per frame
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameLoop10kObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

// Destroying many roots in one frame, and clearing a scene of them: both linear in the count
// (compare the per-item time across the sizes).
void BM_DestroyManyRootsInOneFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    engine::World world;
    std::vector<engine::Object*> objects;
    for (int i = 0; i < n; ++i) objects.push_back(world.CreateObject("o"));
    state.ResumeTiming();
    for (engine::Object* o : objects) world.Destroy(o);
    world.Frame(0.02f);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DestroyManyRootsInOneFrame)->Arg(10000)->Arg(110000)->Unit(benchmark::kMillisecond);

void BM_ClearSceneOfManyRoots(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    engine::World world;
    for (int i = 0; i < n; ++i) world.CreateObject("o");
    state.ResumeTiming();
    world.DestroyAll();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ClearSceneOfManyRoots)->Arg(10000)->Arg(110000)->Unit(benchmark::kMillisecond);
