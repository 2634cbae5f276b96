#include "engine/services/DesktopNotifier.h"

#include <dlfcn.h>
#include <libnotify/notify.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace engine {

namespace {

// libnotify bound at run time: its functions, and those of GLib it hands objects of.
struct NotifyApi {
  decltype(&::notify_is_initted) isInitted = nullptr;
  decltype(&::notify_init) init = nullptr;
  decltype(&::notify_notification_new) newNotice = nullptr;
  decltype(&::notify_notification_show) show = nullptr;
  decltype(&::g_error_free) freeError = nullptr;
  decltype(&::g_object_unref) unref = nullptr;
  std::string error;  // empty when every one was found
};

template <class F>
void BindNotify(void* library, const char* name, F& to, std::string& error) {
  to = reinterpret_cast<F>(::dlsym(library, name));
  if (!to && error.empty()) error = std::string("libnotify has no ") + name;
}

NotifyApi OpenNotify(const std::string& file) {
  NotifyApi api;
  // Kept open for good: GLib's types cannot be unloaded.
  void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = ::dlerror();
    api.error = "libnotify cannot be loaded: " + std::string(why ? why : file);
    return api;
  }
  BindNotify(library, "notify_is_initted", api.isInitted, api.error);
  BindNotify(library, "notify_init", api.init, api.error);
  BindNotify(library, "notify_notification_new", api.newNotice, api.error);
  BindNotify(library, "notify_notification_show", api.show, api.error);
  BindNotify(library, "g_error_free", api.freeError, api.error);
  BindNotify(library, "g_object_unref", api.unref, api.error);
  return api;
}

// Each library file is opened once, by the first notice that needs it.
const NotifyApi& Notify(const std::string& file) {
  static std::mutex guard;
  static std::map<std::string, NotifyApi> opened;
  std::lock_guard lock(guard);
  auto it = opened.find(file);
  if (it == opened.end()) it = opened.emplace(file, OpenNotify(file)).first;
  return it->second;
}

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
  const NotifyApi& notify = Notify(library_);
  if (!notify.error.empty()) {
    error = notify.error;
    return false;
  }
  if (!notify.isInitted() && !notify.init("dashpile")) {
    error = "the desktop notification service could not be reached";
    return false;
  }
  NotifyNotification* notice = notify.newNotice(title.c_str(), text.c_str(), nullptr);
  GError* failure = nullptr;
  const bool shown = notify.show(notice, &failure);
  if (!shown) error = failure && failure->message ? failure->message : "not shown";
  if (failure) notify.freeError(failure);
  notify.unref(notice);
  return shown;
}

}  // namespace engine
