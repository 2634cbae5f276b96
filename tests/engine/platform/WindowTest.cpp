// The desktop window on a private X server: it opens and draws, a real click (xdotool)
// presses a UI button and reaches the game's input at the right pixel, keys arrive, hiding is
// losing the focus, and the window's close button ends the game cleanly.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/support/XvfbServer.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "tests/support/TempDir.h"

namespace platformtest {

// What the game side saw of the input.
class WindowProbe : public engine::Component {
 public:
  int pokes = 0;
  int presses = 0;
  engine::Vec2 pressedAt{-1, -1};
  bool sawReturn = false;
  std::vector<bool> focusChanges;
  void Poke() { ++pokes; }
  void OnApplicationFocus(bool focused) override { focusChanges.push_back(focused); }
  void Update() override {
    engine::Input& in = GetInput();
    if (in.RawPointerWentDown()) {
      ++presses;
      pressedAt = in.PointerPosition();
    }
    if (in.KeyWentDown(engine::Key::Return)) sawReturn = true;
  }
  static void Fields(engine::FieldList<WindowProbe>& f) { f.Method("Poke", &WindowProbe::Poke); }
};

DASHPILE_COMPONENT(WindowProbe)

}  // namespace platformtest

namespace {

using platformtest::WindowProbe;

// A 200×300 window: a red box ahead of the camera, and a button over the bottom half of the
// screen wired to the probe.
const char* kTinyScene = R"({
  "render": {"ambient": [1, 1, 1], "skyColor": [0, 0, 1]},
  "objects": [
    {"name": "Game", "components": [{"type": "WindowProbe"}]},
    {"name": "Camera", "components": [{"type": "Camera"}]},
    {"name": "Box", "position": [0, 1, 5], "components": [{"type": "MeshRenderer",
      "mesh": {"shape": "box"}, "material": {"color": [1, 0, 0]}}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [200, 300]}],
     "children": [
      {"name": "Go", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [0, 1, 0]},
        {"type": "Button",
         "onClick": [{"target": "Game", "component": "WindowProbe", "method": "Poke"}]}]}]}]})";

class WindowOnX : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new platformtest::XvfbServer();
    if (!server_->Start(startError_)) {
      delete server_;
      server_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    if (!server_) GTEST_SKIP() << "no X server for the window: " << startError_;
    window_ = engine::Window::Open(200, 300, "dashpile test");
    ASSERT_NE(window_, nullptr) << "the window did not open on " << server_->Display();
    auto path = (testsupport::TempDir() / "tiny.json").string();
    std::ofstream(path) << kTinyScene;
    world_.LoadSceneFile(path);
    world_.SetInputSource(window_.get());
    Pump(5);
  }
  void TearDown() override { world_.SetInputSource(nullptr); }

  // The windowed loop: a frame, its drawing, and the swap.
  void Pump(int frames) {
    for (int i = 0; i < frames && !window_->QuitRequested(); ++i) {
      world_.Frame(1 / 60.0f);
      window_->GetRenderer().Draw(world_);
      window_->Present();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // Pumps until `done` or about two seconds have passed.
  template <class Done>
  bool PumpUntil(Done done) {
    for (int i = 0; i < 400 && !done(); ++i) Pump(1);
    return done();
  }
  // xdotool on our window; x, y in window pixels from its top left.
  int Click(int x, int y) {
    return platformtest::Run("xdotool mousemove --window " + std::to_string(window_->NativeId()) +
                             " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
  }
  WindowProbe& Probe() { return *world_.Find("Game")->GetComponent<WindowProbe>(); }

  static platformtest::XvfbServer* server_;
  static std::string startError_;
  std::unique_ptr<engine::Window> window_;
  engine::World world_;
};

platformtest::XvfbServer* WindowOnX::server_ = nullptr;
std::string WindowOnX::startError_;

TEST_F(WindowOnX, OpensAtItsSizeAndDraws) {
  EXPECT_EQ(window_->DrawableWidth(), 200);
  EXPECT_EQ(window_->DrawableHeight(), 300);
  EXPECT_EQ(world_.GetInput().ScreenWidth(), 200);
  EXPECT_EQ(world_.GetInput().ScreenHeight(), 300);
  EXPECT_NE(window_->NativeId(), 0u);
  auto px = window_->GetRenderer().ReadPixels();
  ASSERT_EQ(px.size(), 200u * 300u * 4u);
  auto at = [&](int x, int yFromTop) {
    const uint8_t* p = &px[(size_t(yFromTop) * 200 + size_t(x)) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(100, 100), (std::array<int, 3>{255, 0, 0}));  // the box, above the button
  EXPECT_EQ(at(5, 5), (std::array<int, 3>{0, 0, 255}));      // sky
  EXPECT_EQ(at(5, 295), (std::array<int, 3>{0, 255, 0}));    // the button
}

TEST_F(WindowOnX, AClickOnTheButtonCallsItsWiredMethod) {
  ASSERT_EQ(Click(100, 225), 0) << "xdotool failed";
  EXPECT_TRUE(PumpUntil([&] { return Probe().pokes > 0; }));
  EXPECT_EQ(Probe().pokes, 1);
  // The press reached the input as the primary pointer, in pixels from the bottom left.
  EXPECT_EQ(Probe().presses, 1);
  EXPECT_NEAR(Probe().pressedAt.x, 100, 1);
  EXPECT_NEAR(Probe().pressedAt.y, 75, 1);
}

TEST_F(WindowOnX, AClickBesideTheButtonReachesTheGameOnly) {
  ASSERT_EQ(Click(40, 60), 0) << "xdotool failed";
  EXPECT_TRUE(PumpUntil([&] { return Probe().presses > 0; }));
  EXPECT_NEAR(Probe().pressedAt.x, 40, 1);
  EXPECT_NEAR(Probe().pressedAt.y, 240, 1);
  Pump(5);
  EXPECT_EQ(Probe().pokes, 0);
  EXPECT_FALSE(world_.GetInput().RawPointerHeld());  // released again
}

TEST_F(WindowOnX, KeysArrive) {
  ASSERT_EQ(Click(40, 60), 0);  // the pointer over the window gives it the keyboard
  ASSERT_EQ(platformtest::Run("xdotool key Return"), 0);
  EXPECT_TRUE(PumpUntil([&] { return Probe().sawReturn; }));
}

// What the game hears of the window's events: its own focus events as they come, and the
// window (a page, in the browser) going hidden or shown as the focus going and coming back,
// told once however the two arrive together.
TEST_F(WindowOnX, HidingIsLosingTheFocusToldOnce) {
  using Events = std::vector<Uint8>;
  struct Case {
    Events events;
    std::vector<bool> heard;
  };
  const Uint8 hidden = SDL_WINDOWEVENT_HIDDEN, shown = SDL_WINDOWEVENT_SHOWN,
              lost = SDL_WINDOWEVENT_FOCUS_LOST, gained = SDL_WINDOWEVENT_FOCUS_GAINED;
  const std::vector<Case> cases = {
      {{hidden, shown}, {false, true}},
      {{hidden}, {false}},
      {{hidden, lost}, {false}},
      {{lost, hidden}, {false}},
      {{hidden, lost, shown, gained}, {false, true}},
      {{lost, gained}, {false, true}},
      {{gained}, {true}},
      {{lost, hidden, gained, shown}, {false, true}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    Pump(2);
    Probe().focusChanges.clear();
    for (Uint8 event : cases[i].events) {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = event;
      SDL_PushEvent(&e);
    }
    Pump(2);
    EXPECT_EQ(Probe().focusChanges, cases[i].heard) << "case " << i;
    // Back in the foreground for the next case.
    for (Uint8 event : {shown, gained}) {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = event;
      SDL_PushEvent(&e);
    }
  }
}

TEST_F(WindowOnX, TheCloseButtonEndsTheGameCleanly) {
  std::string error;
  ASSERT_TRUE(platformtest::RequestClose(window_->NativeId(), error)) << error;
  EXPECT_TRUE(PumpUntil([&] { return window_->QuitRequested(); }));
  world_.SetInputSource(nullptr);
  window_.reset();  // GL objects, context and window go without a complaint
  SUCCEED();
}

}  // namespace
