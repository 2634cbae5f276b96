// Input scripts: parsing, refusal of bad lines, events applied at the start of their frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "CoreTestComponents.h"
#include "engine/core/ComponentType.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/ScriptInput.h"
#include "engine/core/World.h"

namespace {

// Frames are numbered from 0, so the first call to Frame applies the "0 down" line. The script
// text also covers a leading comment line and a comment after an event.
TEST(InputScript, EventsApplyAtTheStartOfTheirFrame) {
  auto script = engine::ScriptInput::Parse(R"(# drive and turn
0 down 100 200
2 move 150 200   # drag right
3 up
3 keydown space
4 keyup space
5 focus lost
)");
  engine::World world;
  // The world is handed a pointer. The script is declared before the world and is therefore
  // destroyed after it.
  world.SetInputSource(&script);
  engine::Input& in = world.GetInput();

  world.Frame(0.02f);
  EXPECT_TRUE(in.PointerWentDown());
  EXPECT_TRUE(in.PointerHeld());
  EXPECT_EQ(in.PointerPosition(), engine::Vec2(100, 200));
  world.Frame(0.02f);
  // "Went down" is true only in the frame of the press, while "held" stays true until the release
  // in frame 3. Frame 1 has no line in the script and shows the difference.
  EXPECT_FALSE(in.PointerWentDown());
  EXPECT_TRUE(in.PointerHeld());
  world.Frame(0.02f);
  EXPECT_EQ(in.PointerPosition(), engine::Vec2(150, 200));
  world.Frame(0.02f);
  EXPECT_TRUE(in.PointerWentUp());
  EXPECT_FALSE(in.PointerHeld());
  EXPECT_TRUE(in.KeyWentDown(engine::Key::Space));
  world.Frame(0.02f);
  EXPECT_TRUE(in.KeyWentUp(engine::Key::Space));
  EXPECT_FALSE(in.KeyHeld(engine::Key::Space));
}

// The message is a fragment that must occur somewhere in the error text, not the whole of it.
struct BadLine {
  const char* text;
  const char* message;
};

class BadInputScript : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadInputScript, IsRefusedWithItsLineNumber) {
  try {
    engine::ScriptInput::Parse(GetParam().text, "drive.txt");
    FAIL() << "accepted a bad script";
  } catch (const engine::ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadInputScript,
    ::testing::Values(BadLine{"0 down 1 2\nx down 1 2\n",
                              "drive.txt: line 2: expected a frame number"},
                      BadLine{"# c\n\n3 down 1\n", "line 3: 'down' needs pixel coordinates"},
                      BadLine{"1 jump\n", "line 1: unknown event 'jump'"},
                      BadLine{"1 keydown shift\n", "line 1: unknown key 'shift'"},
                      BadLine{"1 focus maybe\n", "line 1: 'focus' must be followed by"},
                      BadLine{"1 up now\n", "line 1: unexpected 'now'"},
                      BadLine{"-4 up\n", "line 1: expected a frame number"},
                      BadLine{"2 clock 1200\n", "line 1: 'clock' needs seconds with a sign"},
                      BadLine{"2 clock\n", "line 1: 'clock' needs seconds with a sign"},
                      BadLine{"2 clock +nan\n", "found '+nan'"},
                      BadLine{"2 clock +1e10\n", "at most a hundred years"},
                      BadLine{"2 clock +60s\n", "found '+60s'"}));

TEST(InputScript, FocusChangesReachComponents) {
  auto script = engine::ScriptInput::Parse("1 focus lost\n2 focus gained\n");
  engine::World world;
  world.SetInputSource(&script);
  world.CreateObject("R")->AddComponent<coretest::Recorder>();
  auto& journal = coretest::Recorder::Journal();
  // Adding the component to an active object has already journalled callbacks, and earlier tests
  // share the same list. The reference stays valid through the clear.
  journal.clear();
  world.Frame(0.01f);
  // The script's first line is for frame 1, so frame 0 must pass without a focus change.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "R.FocusLost"), 0);
  world.Frame(0.01f);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "R.FocusLost"), 1);
  world.Frame(0.01f);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "R.FocusGained"), 1);
}

// What the device clock read whenever the focus came back.
struct ClockAtFocus : engine::Component {
  // Points at a list owned by the test. It has to be set before focus is gained, because the
  // callback writes through it.
  std::vector<std::int64_t>* seen = nullptr;
  void OnApplicationFocus(bool focused) override {
    if (focused) seen->push_back(engine::DeviceClockOf(GetWorld()).NowSeconds());
  }
};
DASHPILE_COMPONENT(ClockAtFocus)

TEST(InputScript, AClockLineMovesTheDeviceClockBeforeTheFocusChangesOfItsFrame) {
  auto script = engine::ScriptInput::Parse(
      "1 focus lost\n2 clock +1500.5\n2 focus gained\n"
      "3 clock -0.5\n");
  engine::World world;
  world.SetInputSource(&script);
  engine::DeviceClock& clock = engine::DeviceClockOf(world);
  clock.Set(1000);
  std::vector<std::int64_t> atFocus;
  world.CreateObject("W")->AddComponent<ClockAtFocus>()->seen = &atFocus;
  // Frames of zero length add no real time to the set clock, so only the script's clock lines can
  // move it.
  world.Frame(0);
  world.Frame(0);
  EXPECT_EQ(clock.NowSeconds(), 1000);
  world.Frame(0);
  // By the time the callback ran, the step of frame 2 had been applied: 1000 + 1500.5 is 2500.5,
  // read as whole seconds rounded down.
  EXPECT_EQ(atFocus, std::vector<std::int64_t>{2500});
  world.Frame(0);
  EXPECT_EQ(clock.NowSeconds(), 2500) << "a negative step sets the clock back";
}

}  // namespace
