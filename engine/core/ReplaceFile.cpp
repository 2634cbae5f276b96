#include "engine/core/ReplaceFile.h"

#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

namespace engine {

namespace fs = std::filesystem;

bool ReplaceFile(const fs::path& file, std::initializer_list<std::string_view> parts) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // One name per process and thread, so two writers of the same file never share a temp.
  const fs::path temp = file.string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                        std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id()));
  bool written;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    for (std::string_view part : parts) out.write(part.data(), std::streamsize(part.size()));
    written = bool(out.flush());
  }
  if (written) fs::rename(temp, file, ec);
  if (written && !ec) return true;
  fs::remove(temp, ec);
  return false;
}

}  // namespace engine
