/*
 * Plays the game in a window, one measured frame at a time. Setup opens the window and trace,
 * starts the session and connects the input before the loop begins. The loop's callbacks share
 * ownership of the whole state, so it stays alive even if the loop goes on after the setup
 * function returns.
 */
#include "app/WindowedRun.h"

#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/Autopilot.h"
#include "app/Session.h"
#include "app/TraceFile.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Screenshot.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// Everything a windowed run holds, in one place that the frame loop owns: in the browser the
// loop outlives this function's call.
struct WindowedGame {
  // Members are destroyed in reverse order, so the session and its world go before the window.
  std::unique_ptr<engine::Window> window;
  TraceFile trace;
  std::unique_ptr<Session> session;
  std::optional<Autopilot> autopilot;
  std::multimap<long, std::string> screenshots;  // --screenshot-at, by frame
  Clock::time_point last = Clock::now();
  long frame = 0;

  bool Frame() {
    if (window->QuitRequested()) return false;
    engine::World& world = session->World();
    const auto start = Clock::now();
    const float dt = std::chrono::duration<float>(start - last).count();
    last = start;
    world.Frame(dt);
    // One frame may have several files. They are requested after the world's step and before the
    // drawing, so the picture belongs to this frame.
    auto [shot, shotsEnd] = screenshots.equal_range(frame);
    for (; shot != shotsEnd; ++shot) engine::RequestScreenshot(world, shot->second);
    window->GetRenderer().Draw(world);
    window->Present();
    trace.AfterFrame(world, frame++);
    return true;
  }

  // The world holds a plain pointer to the autopilot or window, and the autopilot is destroyed
  // before the session, so the pointer is cleared first.
  ~WindowedGame() {
    if (session) session->World().SetInputSource(nullptr);
  }
};

}  // namespace

int RunWindowed(const Options& options) {
  auto game = std::make_shared<WindowedGame>();
  game->window = engine::Window::Open(options.width, options.height, "dashpile");
  if (!game->window) {
    std::cerr << "dashpile: no window could be opened (is there a display?); "
                 "run with --headless instead\n";
    return 1;
  }
  if (!game->trace.Open(options, true)) return 2;
  for (const auto& shot : options.screenshots) game->screenshots.emplace(shot.frame, shot.path);
  game->session = Session::Start(options);
  if (!game->session) return 1;
  engine::World& world = game->session->World();
  if (options.autopilot) game->autopilot.emplace(world, game->window.get());
  world.SetInputSource(game->autopilot ? static_cast<engine::InputSource*>(&*game->autopilot)
                                       : game->window.get());
  // Restarts the measurement, or the first frame's dt would include the time spent loading the
  // scene.
  game->last = Clock::now();
  const bool ended = engine::RunFrameLoop({
      [game] { return game->Frame(); },
      [game] { return game->session->World().GetTime().targetFrameRate; },
  });
  if (!ended) return 0;  // the page runs the game on
  world.UnloadForExit();
  return game->trace.Close() ? 0 : 1;
}

}  // namespace app
