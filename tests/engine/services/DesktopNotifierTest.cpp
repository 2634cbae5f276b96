// The desktop notifier opens libnotify only for a notice, and says what is wrong when it cannot
// show one: no session bus, no library, or a bus nobody answers on.
#include <gtest/gtest.h>

#include <string>

#include "engine/services/DesktopNotifier.h"
#include "tests/support/EnvSetting.h"

namespace {

struct Case {
  const char* bus;      // the session bus address, or none
  const char* library;  // the libnotify file, or the installed one
  const char* error;    // what the failure says
};

class DesktopNotices : public testing::TestWithParam<Case> {};

TEST_P(DesktopNotices, FailWithTheReason) {
  const Case c = GetParam();
  testsupport::EnvSetting bus("DBUS_SESSION_BUS_ADDRESS", c.bus);
  engine::DesktopNotifier notifier =
      c.library ? engine::DesktopNotifier(c.library) : engine::DesktopNotifier();
  std::string error;
  EXPECT_FALSE(notifier.Show("title", "text", error));
  EXPECT_NE(error.find(c.error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DesktopNotices,
    testing::Values(
        Case{nullptr, nullptr, "no desktop session bus"},
        Case{"", nullptr, "no desktop session bus"},
        Case{"unix:path=/nonexistent/bus", "libnotify-not-here.so.4",
             "libnotify cannot be loaded: libnotify-not-here.so.4"},
        // The installed library is opened and asked; the bus it is sent to is not there.
        Case{"unix:path=/nonexistent/bus", nullptr, "Could not connect"}));

}  // namespace
