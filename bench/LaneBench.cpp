// Lane settle of the shipped car: from a lane's centre at top speed, a drag of so many pixels
// (540 px wide screen, over 0.1 s) with the finger held on; the car's x after 0.3, 0.7, 1.2 and
// 2 s from the finger's last move, as counters (the README's lane table).
#include <benchmark/benchmark.h>

#include "tests/support/LaneScenario.h"

namespace {

void BM_LaneSettle(benchmark::State& state) {
  const float pixels = float(state.range(0));
  const std::vector<float> times = {0.3f, 0.7f, 1.2f, 2.0f};
  lanescenario::Track track;
  for (auto _ : state) track = lanescenario::DragAndHold(-2, {pixels, 0}, times);
  state.counters["x_start"] = track.startX;
  const char* names[] = {"x_0.3s", "x_0.7s", "x_1.2s", "x_2s"};
  for (size_t i = 0; i < times.size(); ++i) state.counters[names[i]] = track.afterDrag[i];
}
BENCHMARK(BM_LaneSettle)
    ->Arg(30)->Arg(60)->Arg(90)->Arg(120)->Arg(-60)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
