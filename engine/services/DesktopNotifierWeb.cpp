// In the browser the notices go through the page's Notification API, once the player has
// allowed them (the page asks on the first touch); otherwise they become log lines.
#include <emscripten/emscripten.h>

#include "engine/services/DesktopNotifier.h"

namespace engine {

namespace {

// 0 shown; 1 no Notification API; 2 not allowed (yet); 3 the browser refused to show it.
EM_JS(int, ShowBrowserNotice, (const char* title, const char* text), {
  if (typeof Notification === "undefined") return 1;
  if (Notification.permission !== "granted") return 2;
  try {
    new Notification(UTF8ToString(title), {body: UTF8ToString(text)});
    return 0;
  } catch (e) {
    return 3;
  }
});

}  // namespace

bool DesktopNotifier::Show(const std::string& title, const std::string& text, std::string& error) {
  switch (ShowBrowserNotice(title.c_str(), text.c_str())) {
    case 0:
      return true;
    case 1:
      error = "this browser has no notifications";
      return false;
    case 2:
      error = "notifications are not allowed on this page";
      return false;
    default:
      error = "the browser did not show the notification";
      return false;
  }
}

}  // namespace engine
