// What a start costs before the game runs is partly the shared libraries it maps and links. A
// run without a window, pictures and sound output included, has no use for the window system
// (SDL2, and through it X11, Wayland and the sound servers) or the desktop's notices
// (libnotify, and through it GIO and GdkPixbuf): it loads none of them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/app/AppRun.h"

namespace {

namespace fs = std::filesystem;

// The run's output with the dynamic loader's report of every library it opened.
apptest::Result RunListingLibraries(const std::string& args) {
  ::setenv("LD_DEBUG", "files", 1);
  apptest::Result r = apptest::RunDashpile(args);
  ::unsetenv("LD_DEBUG");
  return r;
}

TEST(LoadedLibraries, AHeadlessRunWithPicturesAndSoundLoadsNoWindowOrNoticeLibrary) {
  const fs::path shot = apptest::Temp("libraries.png");
  const fs::path wav = apptest::Temp("libraries.wav");
  fs::remove(shot);
  const apptest::Result r = RunListingLibraries(
      "--headless --frames 2 --screenshot-at 1:" + shot.string() + " --audio-wav " +
      wav.string() + " --store " + apptest::Temp("libraries.db").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(fs::exists(shot));
  // The loader's report is there (so its silence about a library means something).
  ASSERT_NE(r.output.find("file=libsqlite3.so"), std::string::npos) << r.output;
  for (const char* library : {"libSDL2", "libnotify", "libgdk_pixbuf", "libdecor"})
    EXPECT_EQ(r.output.find(std::string("file=") + library), std::string::npos)
        << library << " was loaded";
}

}  // namespace
