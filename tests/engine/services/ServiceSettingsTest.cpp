// The installation's ad settings: the file beside the store, the environment over it, and bad
// lines named by their place without their words.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <map>

#include "engine/core/Log.h"
#include "engine/services/ServiceSettings.h"
#include "tests/support/TempDir.h"

namespace {

// Checks how the ad settings are put together from a settings file, an environment lookup and
// built-in placeholders, and what is logged on the way. The reading tests prepare a path in the
// temporary directory, pass it to ReadAdInstallation with a lambda in place of the real
// environment, then compare the returned fields and the captured log. A log capture has to exist
// before the read, or its lines are missed. A table-driven test covers paths that are refused
// whole, and the last test checks only how neighbouring paths are derived from the store's path.
std::filesystem::path Write(const std::string& name, const std::string& text) {
  const auto path = testsupport::TempDir() / name;
  // The temporary stream closes at the end of this statement, so the text is in the file before a
  // caller reads it.
  std::ofstream(path) << text;
  return path;
}

// A lookup that returns nullptr stands for an unset variable, so the machine's own environment
// cannot change the result.
TEST(ServiceSettings, DefaultsAreThePlaceholdersAndNoKey) {
  engine::LogCapture log;
  const engine::AdInstallation ads = engine::ReadAdInstallation(
      testsupport::TempDir() / "absent.conf", [](const char*) -> const char* { return nullptr; });
  EXPECT_TRUE(log.Lines().empty()) << "no file is no news";
  EXPECT_EQ(ads.sdkKey, "");
  EXPECT_EQ(ads.interstitialUnit, "YOUR_AD_UNIT_ID");
  EXPECT_EQ(ads.rewardedUnit, "YOUR_AD_UNIT_ID");
  EXPECT_EQ(ads.bannerUnit, "YOUR_BANNER_AD_UNIT_ID");
}

TEST(ServiceSettings, TheFileSetsTheInstallationAndTheEnvironmentWins) {
  const auto file = Write("good.conf",
                          "# this installation\n"
                          "ads.sdkKey = from-file\n"
                          "  ads.interstitialUnit=inter-1   # the main one\n"
                          "ads.rewardedUnit =   reward-1  \n"
                          "ads.bannerUnit = banner one\n");
  // Three cases in one read: the key is set in both places, the banner variable is set but empty,
  // and the two other units are absent here and so keep the file's values.
  std::map<std::string, std::string> env{{"DASHPILE_ADS_SDK_KEY", "from-env"},
                                         {"DASHPILE_ADS_BANNER_UNIT", ""}};
  const engine::AdInstallation ads =
      engine::ReadAdInstallation(file, [&](const char* name) -> const char* {
        auto it = env.find(name);
        // The pointer refers into the map's own string, so env must outlive the read and stay
        // unchanged during it.
        return it == env.end() ? nullptr : it->second.c_str();
      });
  EXPECT_EQ(ads.sdkKey, "from-env");
  EXPECT_EQ(ads.interstitialUnit, "inter-1");
  EXPECT_EQ(ads.rewardedUnit, "reward-1");
  EXPECT_EQ(ads.bannerUnit, "banner one") << "an empty variable does not clear the file's value";
}

TEST(ServiceSettings, BadLinesAreNamedAndSkippedAndTheRestStands) {
  const auto file = Write("bad.conf",
                          "ads.sdkKey = good\n"
                          "just-words\n"
                          "ads.colour = red\n"
                          "ads.rewardedUnit =\n"
                          "ads.bannerUnit = a\x01z\n"
                          "ads.interstitialUnit = fine\n");
  engine::LogCapture log;
  const engine::AdInstallation ads =
      engine::ReadAdInstallation(file, [](const char*) -> const char* { return nullptr; });
  EXPECT_EQ(ads.sdkKey, "good");
  EXPECT_EQ(ads.interstitialUnit, "fine");
  EXPECT_EQ(ads.rewardedUnit, "YOUR_AD_UNIT_ID");
  EXPECT_EQ(ads.bannerUnit, "YOUR_BANNER_AD_UNIT_ID");
  // Messages give the quoted path and a line number counted from 1: the good first line is 1, so
  // "just-words" is 2.
  const std::string where = "'" + file.string() + "'";
  EXPECT_TRUE(log.Contains(where + ":2: expected name = value; skipped"));
  EXPECT_TRUE(log.Contains(where + ":3: unknown setting"));
  EXPECT_TRUE(log.Contains(where + ":4: ads.rewardedUnit needs a printable value"));
  EXPECT_TRUE(log.Contains(where + ":5: ads.bannerUnit needs a printable value"));
  EXPECT_EQ(log.Lines().size(), 4u);
  EXPECT_FALSE(log.Contains("just-words"));
}

// What sits at the settings' name but is no settings file: skipped with a line that says why,
// at once (a FIFO would block the start, a device be read without end), and the ad settings
// come from the environment alone.
struct NotASettingsFile {
  const char* name;
  // Creates the entry at the given path, where nothing may exist yet.
  std::function<void(const std::filesystem::path&)> make;
  const char* says;
};

const NotASettingsFile kNotSettings[] = {
    {"Fifo", [](const auto& p) { mkfifo(p.c_str(), 0600); }, "is not a regular file; skipped"},
    {"Folder", [](const auto& p) { std::filesystem::create_directory(p); },
     "is not a regular file; skipped"},
    {"EndlessDevice", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
     "is not a regular file; skipped"},
    {"HugeFile",
     [](const auto& p) {
       // 15 bytes for the first line, 100000 for the filler and 1 for the last newline make
       // 100016. The first line is a valid setting, so an empty key afterwards shows that the file
       // was not read in part.
       std::ofstream(p) << "ads.sdkKey = k\n" << std::string(100000, '#') << "\n";
     },
     "holds 100016 bytes, more than the 65536 a settings file may; skipped"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace;
// without it a failure would print the struct's raw bytes.
void PrintTo(const NotASettingsFile& c, std::ostream* out) {
  *out << c.name;
}

class SettingsFileSkipped : public testing::TestWithParam<NotASettingsFile> {};

TEST_P(SettingsFileSkipped, AtOnceWithALineSayingWhy) {
  const auto path = testsupport::TempDir() / (std::string(GetParam().name) + ".conf");
  // Clears leftovers, since creating a symlink over an existing name throws. A link is removed
  // itself, not its target.
  std::filesystem::remove_all(path);
  GetParam().make(path);
  engine::LogCapture log;
  // Reading on a second thread turns a stall into a reported failure after ten seconds.
  auto reading = std::async(std::launch::async, [&] {
    return engine::ReadAdInstallation(path, [](const char*) -> const char* { return nullptr; });
  });
  if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "reading the settings blocked";
    // Without this, get() below would wait forever on a reader stuck opening the FIFO. O_NONBLOCK
    // keeps this open from blocking in turn when there is no reader.
    close(open(path.c_str(), O_WRONLY | O_NONBLOCK));  // lets a blocked reader of a FIFO go
  }
  // Waits for the reading thread to finish, so the log is complete when it is checked.
  const engine::AdInstallation ads = reading.get();
  EXPECT_TRUE(ads.sdkKey.empty());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("'" + path.string() + "' " + GetParam().says)) << log.Lines()[0];
  std::filesystem::remove_all(path);
}

// The names become test name suffixes, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, SettingsFileSkipped, testing::ValuesIn(kNotSettings),
                         [](const auto& info) { return std::string(info.param.name); });

// The store's folder is kept and its file name replaced; an empty store path gives an empty
// settings path, not a bare file name.
TEST(ServiceSettings, FilesBesideTheStore) {
  EXPECT_EQ(engine::SettingsPathFor("/data/dashpile/save.db"),
            std::filesystem::path("/data/dashpile/services.conf"));
  EXPECT_EQ(engine::EventLogPathFor("/data/dashpile/save.db"),
            std::filesystem::path("/data/dashpile/events.jsonl"));
  EXPECT_TRUE(engine::SettingsPathFor("").empty());
}

}  // namespace
