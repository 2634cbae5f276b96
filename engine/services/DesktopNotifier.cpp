#include "engine/services/DesktopNotifier.h"

#include <libnotify/notify.h>

#include <cstdlib>

namespace engine {

namespace {

// libnotify would otherwise try to start a bus of its own, which blocks on a machine that
// has none.
bool HasSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address && *address;
}

}  // namespace

bool DesktopNotifier::Show(const std::string& title, const std::string& text, std::string& error) {
  if (!HasSessionBus()) {
    error = "no desktop session bus";
    return false;
  }
  if (!notify_is_initted() && !notify_init("dashpile")) {
    error = "the desktop notification service could not be reached";
    return false;
  }
  NotifyNotification* notice = notify_notification_new(title.c_str(), text.c_str(), nullptr);
  GError* failure = nullptr;
  const bool shown = notify_notification_show(notice, &failure);
  if (!shown) error = failure && failure->message ? failure->message : "not shown";
  if (failure) g_error_free(failure);
  g_object_unref(G_OBJECT(notice));
  return shown;
}

}  // namespace engine
