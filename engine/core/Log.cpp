/*
 * Hands each line to the innermost living capture, then prints it to stderr under its frame number
 * unless that capture is quiet. Captures chain through one shared pointer, so they have to end in
 * the reverse order of their creation.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogCapture* activeCapture = nullptr;
long logFrame = -1;
}  // namespace

void SetLogFrame(long frame) {
  logFrame = frame;
}

std::string LogText(long frame, std::string_view line) {
  if (frame < 0) return std::string(line);
  return "[frame " + std::to_string(frame) + "] " + std::string(line);
}

void Log(std::string_view line) {
  if (activeCapture) {
    // Both lists grow together, so the same index finds a line and its frame.
    activeCapture->lines_.emplace_back(line);
    activeCapture->frames_.push_back(logFrame);
    if (activeCapture->quiet_) return;
  }
  const std::string text = LogText(logFrame, line);
  std::fprintf(stderr, "%s\n", text.c_str());
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet), outer_(activeCapture) {
  activeCapture = this;
}

LogCapture::~LogCapture() {
  activeCapture = outer_;
}

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace engine
