#pragma once
// Where the save lives, and where an unreadable one is put so that nothing is ever lost.
#include <chrono>
#include <filesystem>
#include <string>

namespace engine {

// $XDG_DATA_HOME/dashpile/save.db, else $HOME/.local/share/dashpile/save.db. Empty or relative
// values are ignored, as the XDG rules ask. Empty when neither gives an absolute folder.
std::filesystem::path SavePathFor(const char* xdgDataHome, const char* home);

// "<path>.corrupt-<UTC yyyymmddThhmmssZ>", with "-2", "-3", ... appended while that name or one
// of its side files is already taken.
std::filesystem::path CorruptAsidePath(const std::filesystem::path& path,
                                       std::chrono::system_clock::time_point when);

// Renames the file and its SQLite side files (-wal, -shm, -journal) to `aside`, keeping the
// names paired so the moved copy still opens with its log. Side files go first: a log left
// behind next to a fresh store would be replayed into it. On failure everything already moved
// is put back and the reason is returned; an empty string means success.
std::string MoveAside(const std::filesystem::path& path, const std::filesystem::path& aside);

}  // namespace engine
