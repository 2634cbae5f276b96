#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include "engine/platform/FrameLoop.h"

namespace engine {

namespace {

constexpr double kHiddenFrameMilliseconds = 1000;

struct PageLoop {
  FrameLoopCalls calls;
  long hiddenTimer = 0;  // while hidden: the timer that runs the frames
  bool ended = false;
};

// Saves are copied to IndexedDB as they are written; a hidden page may be ended without
// warning, so the copy is asked for once more (the page's start-up script queues it).
EM_JS(void, SyncSavesNow, (), {
  if (Module.dashpileSyncSaves) Module.dashpileSyncSaves();
});

void Step(void* data) {
  auto* loop = static_cast<PageLoop*>(data);
  if (loop->ended) return;
  if (loop->calls.frame()) return;
  loop->ended = true;
  emscripten_cancel_main_loop();
  if (loop->hiddenTimer) emscripten_clear_interval(loop->hiddenTimer);
}

// A hidden page gets no animation frames, only timers: the frames go over to a timer while
// it is hidden, and back when it shows again.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
  auto* loop = static_cast<PageLoop*>(data);
  if (loop->ended) return EM_FALSE;
  if (event->hidden && !loop->hiddenTimer) {
    Step(loop);  // the window has queued the page going hidden: the game hears it now
    SyncSavesNow();
    emscripten_pause_main_loop();
    loop->hiddenTimer = emscripten_set_interval(Step, kHiddenFrameMilliseconds, loop);
  } else if (!event->hidden && loop->hiddenTimer) {
    emscripten_clear_interval(loop->hiddenTimer);
    loop->hiddenTimer = 0;
    emscripten_resume_main_loop();
  }
  return EM_FALSE;
}

}  // namespace

bool RunFrameLoop(FrameLoopCalls calls) {
  // The page keeps the loop for its whole life.
  auto* loop = new PageLoop{std::move(calls)};
  emscripten_set_visibilitychange_callback(loop, EM_FALSE, OnVisibility);
  emscripten_set_main_loop_arg(Step, loop, 0, EM_FALSE);
  return false;
}

}  // namespace engine
