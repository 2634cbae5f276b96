#pragma once
// The windowed frame loop. On the desktop it runs here, frame after frame, each started on the
// game's frame-rate schedule (FrameSchedule), and returns when a frame says to stop. In the
// browser the page's animation frames drive it: it returns at once, the page keeps running
// the frames, and a hidden page goes on at one frame a second (timers are all a hidden page
// gets), after one frame at once so the game hears of it before the browser may end the page.
#include <functional>

namespace engine {

struct FrameLoopCalls {
  std::function<bool()> frame;     // one frame; false ends the loop
  std::function<int()> frameRate;  // the rate the game asks for (Time::targetFrameRate)
};

// True when the loop ran to its end here (the desktop); false when the page runs it on.
// Whatever `calls` reach must outlive the loop: in the browser that is the page's life.
bool RunFrameLoop(FrameLoopCalls calls);

}  // namespace engine
