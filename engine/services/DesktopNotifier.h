#pragma once
// Shows a notice on the desktop through its notification service (libnotify). Without one (no
// session bus, no notification daemon) the notice becomes a log line instead.
#include <string>

namespace engine {

class DesktopNotifier {
 public:
  virtual ~DesktopNotifier() = default;
  // True when the desktop showed it; otherwise `error` says why.
  virtual bool Show(const std::string& title, const std::string& text, std::string& error);
};

}  // namespace engine
