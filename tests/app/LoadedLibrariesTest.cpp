// What a start costs before the game runs is partly the shared libraries it maps and links. A
// run without a window, pictures and a sound file included, has no use for the window system
// (SDL2, and through it window decorations, ...) or the desktop's notices (libnotify, and
// through it GdkPixbuf): it loads neither; a silent run loads no sound library either (OpenAL,
// and through it ALSA). (OpenAL Soft, even for a sound file, opens the sound servers' libraries
// of its own accord, and EGL those of the display servers.) A run that wants a window opens
// SDL2 then, one that wants sound OpenAL, and each says why when it cannot.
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

TEST(LoadedLibraries, ASilentRunLoadsNoSoundLibrary) {
  const apptest::Result r = RunListingLibraries(
      "--headless --frames 2 --store " + apptest::Temp("silent-libraries.db").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_NE(r.output.find("file=libsqlite3.so"), std::string::npos) << r.output;
  for (const char* library : {"libopenal", "libasound"})
    EXPECT_EQ(r.output.find(std::string("file=") + library), std::string::npos)
        << library << " was loaded";
}

// Here the file found under the library's name is no library at all.
struct MissingLibrary {
  const char* file;  // the name the game opens
  const char* args;  // a run that needs it
  const char* said;  // what the run says before the file's path
};

TEST(LoadedLibraries, ARunWithoutALibraryItNeedsIsRefusedWithTheReason) {
  const MissingLibrary cases[] = {
      {"libSDL2-2.0.so.0", "--frames 5", "SDL2 cannot be loaded: "},
      {"libopenal.so.1", "--headless --frames 5 --audio-wav ", "OpenAL cannot be loaded: "},
  };
  for (const MissingLibrary& c : cases) {
    const fs::path folder = apptest::Temp(std::string("no-") + c.file);
    fs::create_directories(folder);
    std::ofstream(folder / c.file) << "not a library\n";
    std::string args = c.args;
    if (args.ends_with(' ')) args += (folder / "sound.wav").string();
    const apptest::Result r = [&] {
      testsupport::EnvSetting path("LD_LIBRARY_PATH", folder.string());
      return apptest::RunDashpile(args + " --store " + (folder / "save.db").string());
    }();
    EXPECT_NE(r.exitCode, 0) << c.file << ": " << r.output;
    EXPECT_NE(r.output.find(c.said + (folder / c.file).string()), std::string::npos)
        << c.file << ": " << r.output;
  }
}

}  // namespace
