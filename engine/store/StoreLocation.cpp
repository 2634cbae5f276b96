/*
 * Chooses where the save file lives and moves an unusable one out of the way. CorruptAsidePath
 * only picks a free name; MoveAside does the renames. Both go through the same suffix list, so a
 * name counts as free only when no side file would collide either.
 */
#include "engine/store/StoreLocation.h"

#include <array>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 3> kSideSuffixes = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& path, const char* suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

// An empty string fails too, since its first character is the terminator.
bool IsAbsoluteFolder(const char* value) {
  return value && value[0] == '/';
}

std::string UtcStamp(std::chrono::system_clock::time_point when) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  // The stamp takes 16 characters plus the terminator, so it fits.
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

bool NameTaken(const fs::path& candidate) {
  std::error_code ec;
  // Looks at the link itself, so a dangling symlink also counts as taken.
  if (fs::exists(fs::symlink_status(candidate, ec))) return true;
  for (const char* suffix : kSideSuffixes)
    if (fs::exists(fs::symlink_status(WithSuffix(candidate, suffix), ec))) return true;
  return false;
}

}  // namespace

fs::path SavePathFor(const char* xdgDataHome, const char* home) {
  fs::path data;
  if (IsAbsoluteFolder(xdgDataHome))
    data = xdgDataHome;
  else if (IsAbsoluteFolder(home))
    data = fs::path(home) / ".local" / "share";
  else
    return {};
  return data / "dashpile" / "save.db";
}

fs::path CorruptAsidePath(const fs::path& path, std::chrono::system_clock::time_point when) {
  fs::path base = WithSuffix(path, (".corrupt-" + UtcStamp(when)).c_str());
  fs::path candidate = base;
  // Each number is added to the base name, so the second try ends in -2 and the third in -3, not
  // -2-3.
  for (int counter = 2; NameTaken(candidate); ++counter)
    candidate = WithSuffix(base, ("-" + std::to_string(counter)).c_str());
  return candidate;
}

std::string MoveAside(const fs::path& path, const fs::path& aside) {
  std::vector<std::pair<fs::path, fs::path>> moves;
  for (const char* suffix : kSideSuffixes)
    moves.emplace_back(WithSuffix(path, suffix), WithSuffix(aside, suffix));
  moves.emplace_back(path, aside);

  std::vector<std::pair<fs::path, fs::path>> done;
  for (const auto& [from, to] : moves) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    fs::rename(from, to, ec);
    if (ec) {
      // Undone newest first, with a separate error code so that ec still holds the reason returned
      // below.
      for (auto it = done.rbegin(); it != done.rend(); ++it) {
        std::error_code undo;
        fs::rename(it->second, it->first, undo);
      }
      return "cannot rename " + from.string() + ": " + ec.message();
    }
    done.emplace_back(from, to);
  }
  return {};
}

}  // namespace engine
