// What a start costs before the game runs is partly the shared libraries it maps and links. A
// run without a window, pictures and a sound file included, has no use for the window system
// (SDL2, and through it window decorations, ...) or the desktop's notices (libnotify, and
// through it GdkPixbuf): it loads neither. (OpenAL Soft, even for a sound file, opens the sound
// servers' libraries of its own accord, and EGL those of the display servers.) A run that
// wants a window opens SDL2 then, and says why when it cannot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/AppRun.h"
#include "tests/support/EnvSetting.h"

namespace {

namespace fs = std::filesystem;

// The run's output with the dynamic loader's report of every library it opened.
apptest::Result RunListingLibraries(const std::string& args) {
  testsupport::EnvSetting report("LD_DEBUG", "files");
  return apptest::RunDashpile(args);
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

// Here the file found under SDL2's name is no library at all.
TEST(LoadedLibraries, AWindowWithoutSdlIsRefusedWithTheReason) {
  const fs::path folder = apptest::Temp("no-sdl");
  fs::create_directories(folder);
  std::ofstream(folder / "libSDL2-2.0.so.0") << "not a library\n";
  const apptest::Result r = [&] {
    testsupport::EnvSetting path("LD_LIBRARY_PATH", folder.string());
    return apptest::RunDashpile("--frames 5 --store " + apptest::Temp("no-sdl.db").string());
  }();
  EXPECT_NE(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("SDL2 cannot be loaded: " + (folder / "libSDL2-2.0.so.0").string()),
            std::string::npos)
      << r.output;
}

}  // namespace
