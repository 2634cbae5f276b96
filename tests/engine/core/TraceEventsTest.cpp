// The run's events as the trace takes them, and the frame on every log line.
#include <gtest/gtest.h>

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/TraceEvents.h"
#include "engine/core/World.h"

namespace {

using Json = nlohmann::json;

// Posts one event and writes one log line in each of its frames.
struct Poster : engine::Component {
  void Update() override {
    // The posted fields carry their own frame and type on purpose, to clash with the stamps the
    // event gets. The increment happens here, so the log line below shows the same n: 1 in the
    // first frame, 2 in the second.
    engine::PostEvent(GetWorld(), "tick", {{"frame", -5}, {"type", "forged"}, {"n", ++n}});
    engine::LogLine("tick ", n);
  }
  int n = 0;
};
DASHPILE_COMPONENT(Poster)

TEST(TraceEvents, EachEventKeepsItsFrameAndTheNextTraceLineTakesThemAll) {
  engine::World world;
  world.CreateObject("P")->AddComponent<Poster>();
  // Must exist before the frames run, since both log lines are written inside them.
  engine::LogCapture log;
  engine::PostEvent(world, "before");  // between frames: stamped with the frame to come
  world.Frame(1.0f / 60);
  world.Frame(1.0f / 60);
  const Json line = engine::TraceLine(world);
  // Two frames ran, numbered 0 and 1, and the line carries the last one, while its events keep the
  // frames they were posted in.
  EXPECT_EQ(line["frame"], 1);
  ASSERT_EQ(line["events"].size(), 3u);
  EXPECT_EQ(line["events"][0], (Json{{"frame", 0}, {"type", "before"}}));
  EXPECT_EQ(line["events"][1], (Json{{"frame", 0}, {"type", "tick"}, {"n", 1}}))
      << "its own frame and type win over fields of those names";
  EXPECT_EQ(line["events"][2]["frame"], 1);
  EXPECT_FALSE(line.contains("eventsDropped"));
  EXPECT_TRUE(engine::TraceLine(world)["events"].empty()) << "taken once";
  // The log lines of the same frames, each with its frame.
  ASSERT_EQ(log.Lines(), (std::vector<std::string>{"tick 1", "tick 2"}));
  EXPECT_EQ(log.Frames(), (std::vector<long>{0, 1}));
  // Posted after frames 0 and 1, so the stamp is the coming frame, 2.
  world.GetSystem<engine::TraceEvents>().Post("listed", Json::array({1, 2}));
  EXPECT_EQ(world.GetSystem<engine::TraceEvents>().Pending().back(),
            (Json{{"frame", 2}, {"type", "listed"}}))
      << "fields that are no object add nothing";
}

TEST(TraceEvents, UntakenEventsGiveWayOldestFirstAndAreCounted) {
  engine::World world;
  auto& events = world.GetSystem<engine::TraceEvents>();
  const int extra = 3;
  // Three posts more than are kept: i = 0, 1 and 2 are pushed out, so the oldest left has i = 3,
  // which equals extra.
  for (int i = 0; i < int(engine::TraceEvents::kKept) + extra; ++i) events.Post("n", {{"i", i}});
  EXPECT_EQ(events.Pending().size(), engine::TraceEvents::kKept);
  EXPECT_EQ(events.Pending().front()["i"], extra);
  const Json line = engine::TraceLine(world);
  EXPECT_EQ(line["eventsDropped"], extra);
  EXPECT_EQ(line["events"].size(), engine::TraceEvents::kKept);
  EXPECT_EQ(line["events"].back()["i"], int(engine::TraceEvents::kKept) + extra - 1);
}

TEST(LogText, NamesTheFrameOnceAFrameLoopRuns) {
  EXPECT_EQ(engine::LogText(120, "ads: ready"), "[frame 120] ads: ready");
  EXPECT_EQ(engine::LogText(0, "x"), "[frame 0] x");
  // A negative frame means no frame has run, so the text stays bare; frame 0 already gets the
  // prefix.
  EXPECT_EQ(engine::LogText(-1, "before any frame"), "before any frame");
}

}  // namespace
