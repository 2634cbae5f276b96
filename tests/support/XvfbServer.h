#pragma once
// A private X server (Xvfb) for the window tests, so they run the same with or without a
// desktop. Started once per test program; DISPLAY points at it while it runs.
#include <sys/types.h>

#include <string>

namespace platformtest {

class XvfbServer {
 public:
  // Starts Xvfb; false with `error` set when it cannot (not installed, no display free).
  bool Start(std::string& error);
  void Stop();
  ~XvfbServer() { Stop(); }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Sends the window the close request a window manager sends when its close button is
// pressed (WM_DELETE_WINDOW). False when Xlib cannot be reached.
bool RequestClose(unsigned long window, std::string& error);

// Runs a command, returning its exit status.
int Run(const std::string& command);

}  // namespace platformtest
