// The installation's ad settings: the file beside the store, the environment over it, and bad
// lines named by their place without their words.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/core/Log.h"
#include "engine/services/ServiceSettings.h"
#include "tests/support/TempDir.h"

namespace {

// Reads ad settings from small files written to a temporary folder, with a made-up environment in
// place of the real one. Each test writes its file, passes it with a lookup function to
// ReadAdInstallation, and checks the resulting values and any logged complaints. The stream in
// Write is a temporary that closes at the end of its statement, so the text is on disk before the
// path is returned.
std::filesystem::path Write(const std::string& name, const std::string& text) {
  const auto path = testsupport::TempDir() / name;
  std::ofstream(path) << text;
  return path;
}

TEST(ServiceSettings, DefaultsAreThePlaceholdersAndNoKey) {
  const engine::AdInstallation ads = engine::ReadAdInstallation(
      testsupport::TempDir() / "absent.conf", [](const char*) -> const char* { return nullptr; });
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
  // The key is also in the file, so this one must win; the banner variable is set but empty and
  // must count as not set.
  std::map<std::string, std::string> env{{"DASHPILE_ADS_SDK_KEY", "from-env"},
                                         {"DASHPILE_ADS_BANNER_UNIT", ""}};
  const engine::AdInstallation ads =
      engine::ReadAdInstallation(file, [&](const char* name) -> const char* {
        auto it = env.find(name);
        // The pointer stays good because env is not changed while the settings are read.
        return it == env.end() ? nullptr : it->second.c_str();
      });
  EXPECT_EQ(ads.sdkKey, "from-env");
  // The indent and the trailing # remark are dropped from this value, while the space inside
  // "banner one" below is kept.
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
  const std::string where = file.string();
  EXPECT_TRUE(log.Contains(where + ":2: expected name = value; skipped"));
  EXPECT_TRUE(log.Contains(where + ":3: unknown setting"));
  EXPECT_TRUE(log.Contains(where + ":4: ads.rewardedUnit needs a printable value"));
  EXPECT_TRUE(log.Contains(where + ":5: ads.bannerUnit needs a printable value"));
  // One message for each of the four bad lines and none for the good ones.
  EXPECT_EQ(log.Lines().size(), 4u);
  EXPECT_FALSE(log.Contains("just-words"));
}

TEST(ServiceSettings, FilesBesideTheStore) {
  // Only the store's file name is replaced and its folder stays. With no store path there is no
  // settings path either, rather than a bare file name.
  EXPECT_EQ(engine::SettingsPathFor("/data/dashpile/save.db"),
            std::filesystem::path("/data/dashpile/services.conf"));
  EXPECT_EQ(engine::EventLogPathFor("/data/dashpile/save.db"),
            std::filesystem::path("/data/dashpile/events.jsonl"));
  EXPECT_TRUE(engine::SettingsPathFor("").empty());
}

}  // namespace
