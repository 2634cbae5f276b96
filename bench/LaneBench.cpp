// Lane settle of the shipped car: from a lane's centre at top speed, a drag of so many pixels
// (540 px wide screen, over 0.1 s) with the finger held on; the car's x after 0.3, 0.7, 1.2 and
// 2 s from the finger's last move, as counters (the README's lane table). The same for a drag
// made in one pointer move, and the heading after a knock with the finger held on.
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

void BM_LaneJump(benchmark::State& state) {
  const float pixels = float(state.range(0));
  const std::vector<float> times = {0.3f, 0.7f, 1.2f, 2.0f};
  lanescenario::Track track;
  for (auto _ : state) track = lanescenario::DragAndHold(-2, {pixels, 0, true}, times);
  const char* names[] = {"x_0.3s", "x_0.7s", "x_1.2s", "x_2s"};
  const char* headings[] = {"deg_0.3s", "deg_0.7s", "deg_1.2s", "deg_2s"};
  for (size_t i = 0; i < times.size(); ++i) {
    state.counters[names[i]] = track.afterDrag[i];
    state.counters[headings[i]] = track.headingAfterDrag[i];
  }
  state.counters["deg_max"] = track.maxHeading;
}
BENCHMARK(BM_LaneJump)->Arg(60)->Arg(-60)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

// Heading in degrees after the car is swung round to so many degrees, finger held.
void BM_KnockHeld(benchmark::State& state) {
  const std::vector<float> times = {0.1f, 0.3f, 0.5f, 1.0f, 2.0f};
  std::vector<float> headings;
  for (auto _ : state) headings = lanescenario::KnockAndHold({float(state.range(0)), 0}, times);
  const char* names[] = {"deg_0.1s", "deg_0.3s", "deg_0.5s", "deg_1s", "deg_2s"};
  for (size_t i = 0; i < times.size(); ++i) state.counters[names[i]] = headings[i];
}
BENCHMARK(BM_KnockHeld)->Arg(5)->Arg(20)->Arg(45)->Arg(90)->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
