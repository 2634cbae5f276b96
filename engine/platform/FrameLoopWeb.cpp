#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/platform/FrameLoop.h"

namespace engine {

namespace {

constexpr int kHiddenFrameMilliseconds = 1000;

// Saves are copied to IndexedDB as they are written; a hidden page may be ended without
// warning, so the copy is asked for once more (the page's start-up script queues it).
EM_JS(void, SyncSavesNow, (), {
  if (Module.dashpileSyncSaves) Module.dashpileSyncSaves();
});

void Step(void* loop) {
  auto* calls = static_cast<FrameLoopCalls*>(loop);
  if (!calls->frame()) emscripten_cancel_main_loop();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* loop) {
  if (event->hidden) {
    Step(loop);  // the window has queued the page going hidden: the game hears it now
    SyncSavesNow();
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kHiddenFrameMilliseconds);
  } else {
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  }
  return EM_FALSE;
}

}  // namespace

bool RunFrameLoop(FrameLoopCalls calls) {
  // The page keeps the loop for its whole life.
  auto* loop = new FrameLoopCalls(std::move(calls));
  emscripten_set_visibilitychange_callback(loop, EM_FALSE, OnVisibility);
  emscripten_set_main_loop_arg(Step, loop, 0, EM_FALSE);
  return false;
}

}  // namespace engine
