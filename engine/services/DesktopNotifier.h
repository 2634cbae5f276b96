#pragma once
// Shows a notice on the desktop through its notification service (libnotify). Without one (no
// session bus, no notification daemon, no libnotify) the notice becomes a log line instead.
#include <string>

namespace engine {

class DesktopNotifier {
 public:
  // libnotify is opened by the first notice (the installed one unless `library` names another
  // file), so a run that shows none never loads it and the libraries it pulls in.
  DesktopNotifier() = default;
  explicit DesktopNotifier(std::string library) : library_(std::move(library)) {}
  virtual ~DesktopNotifier() = default;
  // True when the desktop showed it; otherwise `error` says why.
  virtual bool Show(const std::string& title, const std::string& text, std::string& error);

 private:
  [[maybe_unused]] std::string library_ = "libnotify.so.4";  // the web build has none
};

}  // namespace engine
