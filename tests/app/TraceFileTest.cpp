// The --trace file: sampled frames only, each line whole; a windowed run's lines reach the file
// as they are written, so a watcher can read them while the game plays.
#include <gtest/gtest.h>

#include "app/TraceFile.h"
#include "tests/app/AppRun.h"

namespace {

size_t LinesIn(const std::filesystem::path& p) {
  const std::string text = apptest::Slurp(p);
  return size_t(std::count(text.begin(), text.end(), '\n'));
}

TEST(TraceFile, WritesTheSampledFramesAndLineByLineAtOnce) {
  for (bool lineByLine : {false, true}) {
    app::Options o;
    o.trace = apptest::Temp(lineByLine ? "line.jsonl" : "batch.jsonl").string();
    o.traceEvery = 3;
    app::TraceFile trace;
    ASSERT_TRUE(trace.Open(o, lineByLine));
    engine::World world;
    for (long f = 0; f < 7; ++f) {
      world.Frame(1 / 60.0f);
      trace.AfterFrame(world, f);
    }
    EXPECT_EQ(LinesIn(o.trace), lineByLine ? 3u : 0u) << "line by line: " << lineByLine;
    ASSERT_TRUE(trace.Close());
    EXPECT_EQ(LinesIn(o.trace), 3u);  // frames 0, 3 and 6
  }
}

TEST(TraceFile, ARunWithoutATraceWritesNoneAndABadPathIsRefused) {
  app::TraceFile none;
  EXPECT_TRUE(none.Open(app::Options{}, true));
  EXPECT_TRUE(none.Close());
  app::Options o;
  o.trace = apptest::Temp("no-such-folder/trace.jsonl").string();
  app::TraceFile bad;
  EXPECT_FALSE(bad.Open(o, false));
}

}  // namespace
