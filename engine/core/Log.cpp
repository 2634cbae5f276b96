/*
 * Sends a line to the innermost living capture, if any, and to stderr unless that capture is
 * quiet.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogCapture* activeCapture = nullptr;
}

void Log(std::string_view line) {
  if (activeCapture) {
    activeCapture->lines_.emplace_back(line);
    if (activeCapture->quiet_) return;
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet), outer_(activeCapture) {
  activeCapture = this;
}

LogCapture::~LogCapture() {
  // Captures must end in reverse order of creation, or this would restore the wrong one.
  activeCapture = outer_;
}

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace engine
