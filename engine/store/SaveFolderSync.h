#pragma once
// Where the save folder's files live in memory and only a copy of them lasts (the browser's
// file system, copied to IndexedDB), the copy is brought up to date after every committed
// write and flush. On the desktop the files are the lasting copy and this does nothing.
namespace engine {

// Starts bringing the lasting copy up to date; returns at once. Calls made while a copy is
// under way are gathered into one more copy after it.
void SyncSaveFolder();

}  // namespace engine
