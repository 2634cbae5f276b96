#include <emscripten/emscripten.h>

#include "engine/store/SaveFolderSync.h"

namespace engine {

namespace {

// The page's start-up script (engine/platform/web/platform.js) mounts the save folder on
// IndexedDB and keeps the copying in one queue.
EM_JS(void, RequestSaveSync, (), {
  if (Module.dashpileSyncSaves) Module.dashpileSyncSaves();
});

}  // namespace

void SyncSaveFolder() {
  RequestSaveSync();
}

}  // namespace engine
