#include "engine/store/SaveFolderSync.h"

namespace engine {

// A commit on the desktop is in the file itself: there is no other copy to bring up to date.
void SyncSaveFolder() {}

}  // namespace engine
