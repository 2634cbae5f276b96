/*
 * Plays in real time: each pass measures the time since the previous one, runs the world with it,
 * draws, presents, traces and then sleeps off the remainder. The window opens before the session,
 * so a missing display ends the run before any scene is loaded. The window itself is the input
 * source, unless the autopilot is on and takes the window as its own input.
 */
#include "app/WindowedRun.h"

#include <chrono>
#include <iostream>
#include <optional>
#include <thread>

#include "app/Autopilot.h"
#include "app/Session.h"
#include "app/TraceFile.h"
#include "engine/platform/FramePacing.h"
#include "engine/platform/Window.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// Sleeps off what is left of the frame at the game's frame rate (vsync may have done so).
void Pace(Clock::time_point frameStart, int targetFrameRate) {
  const double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
  const double wait = engine::FrameWaitSeconds(spent, targetFrameRate);
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace

int RunWindowed(const Options& options) {
  auto window = engine::Window::Open(options.width, options.height, "dashpile");
  if (!window) {
    std::cerr << "dashpile: no window could be opened (is there a display?); "
                 "run with --headless instead\n";
    return 1;
  }
  TraceFile trace;
  if (!trace.Open(options, true)) return 2;
  std::unique_ptr<Session> session = Session::Start(options);
  if (!session) return 1;
  engine::World& world = session->World();
  std::optional<Autopilot> autopilot;
  if (options.autopilot) autopilot.emplace(world, window.get());
  world.SetInputSource(autopilot ? static_cast<engine::InputSource*>(&*autopilot) : window.get());

  auto last = Clock::now();
  for (long frame = 0; !window->QuitRequested(); ++frame) {
    const auto start = Clock::now();
    // Measured from start to start, so drawing and the sleep in Pace count towards the next step.
    const float dt = std::chrono::duration<float>(start - last).count();
    last = start;
    world.Frame(dt);
    window->GetRenderer().Draw(world);
    window->Present();
    trace.AfterFrame(world, frame);
    // Read after every frame, so a rate changed by the game takes effect at once.
    Pace(start, world.GetTime().targetFrameRate);
  }
  world.SetInputSource(nullptr);
  return trace.Close() ? 0 : 1;
}

}  // namespace app
