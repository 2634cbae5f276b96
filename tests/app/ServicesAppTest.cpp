// The platform services from the command line: the services sandbox played headless, the
// best scores printed, and the services' options.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/Session.h"
#include "engine/services/ServiceHub.h"
#include "services/PlayerLeaderboard.h"
#include "tests/app/AppRun.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using apptest::RunDashpile;

// Plays the services sandbox through the executable and reads back its output, its trace and the
// event log beside the store. Tests that keep files start from an emptied directory made here,
// since a save or event log from an earlier run would change what they find. The leaderboard test
// works in two steps: it fills the board inside the test process, then has the executable print it
// from the same store.
fs::path Fresh(const std::string& name) {
  const fs::path dir = testsupport::TempDir() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string SandboxScene() {
  return std::string(DASHPILE_SOURCE_DIR) + "/assets/scenes/services.json";
}

// A file that doesn't exist reads as an empty list, which is why the callers check for emptiness
// themselves.
std::vector<nlohmann::json> Lines(const fs::path& p) {
  std::vector<nlohmann::json> out;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

// The sandbox's video button is at the screen centre; the ad's close button top right.
TEST(ServicesApp, AWatchedVideoPaysTheGiftAndTheTraceFollowsTheAd) {
  const fs::path dir = Fresh("sandbox");
  // The first press and release start the video. The second pair comes 720 frames later, 12 s at
  // 60 frames a second, and closes the ad.
  std::ofstream(dir / "input.txt") << "100 down 270 480\n102 up\n"
                                   << "820 down 490 910\n822 up\n";
  // The settings file lies in the same directory as the store, and no option names it.
  std::ofstream(dir / "services.conf") << "ads.sdkKey = sandbox-key-81\n";
  const auto r =
      RunDashpile("--headless --scene " + SandboxScene() + " --store " +
                  (dir / "save.db").string() + " --input " + (dir / "input.txt").string() +
                  " --frames 900 --trace-every 10 --trace " + (dir / "trace.jsonl").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("ad demo: paid a gift"), std::string::npos) << r.output;
  // The key is read from the settings file and must not be echoed in any message.
  EXPECT_EQ(r.output.find("sandbox-key-81"), std::string::npos) << "the key reached the log";

  const auto trace = Lines(dir / "trace.jsonl");
  // 900 frames with a line every 10.
  ASSERT_EQ(trace.size(), 90u);
  std::vector<std::string> showing;
  for (const auto& line : trace) {
    ASSERT_TRUE(line.contains("ads") && line.contains("services")) << line.dump();
    const std::string now = line["ads"]["showing"];
    // Repeats are dropped, so a long stretch of equal lines counts once: none, none, rewarded,
    // rewarded, none becomes three entries. A second ad or a flicker would add more.
    if (showing.empty() || showing.back() != now) showing.push_back(now);
  }
  EXPECT_EQ(showing, (std::vector<std::string>{"none", "rewarded", "none"}));
  // The game must be back at normal speed once the ad is gone.
  EXPECT_EQ(trace.back()["timeScale"], 1.0);
  EXPECT_EQ(trace.back()["ads"]["rewardReady"], true) << "the next video loaded after the close";

  // The ad shown went to the event log beside the store.
  const auto events = Lines(dir / "events.jsonl");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back()["adType"], "RewardedVideo");
}

TEST(ServicesApp, OfflineServicesRetryLoadsWithBackOffAndTheGameGoesOn) {
  const fs::path dir = Fresh("offline");
  // The child process inherits this variable, so no settings file is needed here.
  setenv("DASHPILE_ADS_SDK_KEY", "env-key", 1);  // the key from the environment this time
  const auto r = RunDashpile("--headless --scene " + SandboxScene() + " --store " +
                             (dir / "save.db").string() + " --services offline --frames 600 " +
                             "--trace-every 599 --trace " + (dir / "trace.jsonl").string());
  // Removed again as soon as the run is over, so that later tests in this process don't start with
  // the key.
  unsetenv("DASHPILE_ADS_SDK_KEY");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Failed to Initialize the Facebook SDK"), std::string::npos);
  EXPECT_NE(r.output.find("retry 3 in 8 s"), std::string::npos) << r.output;
  const auto trace = Lines(dir / "trace.jsonl");
  // With a line every 599 frames, a run of 600 traces just frame 0 and the last frame, 599.
  ASSERT_EQ(trace.size(), 2u);
  // The 600 frames last 10 s, and both counters still stand at 3 when they end, so the retries are
  // spaced out rather than made every frame.
  EXPECT_EQ(trace.back()["ads"]["retryAttempt"], 3);
  EXPECT_EQ(trace.back()["ads"]["rewardRetryAttempt"], 3);
  // Either no event log or an empty one is accepted.
  EXPECT_FALSE(fs::exists(dir / "events.jsonl") && !Lines(dir / "events.jsonl").empty())
      << "events were sent while offline";
}

TEST(ServicesApp, ScoresPrintsTheBestScoresOfTheLocalLeaderboard) {
  const fs::path dir = Fresh("scores");
  app::Options options;
  // The path is kept in the options because the same store is used twice: by the world below and
  // then by the executable.
  options.store = (dir / "save.db").string();
  {
    // The block ends the world, and with it its use of the store, before the executable opens the
    // same file.
    engine::World world;
    app::OpenStoreAndServices(world, options);
    engine::Leaderboard& board = engine::ServicesOf(world).Scores();
    board.SignIn(nullptr);
    // Reported out of order, so the order 4500, 980, 120 in the output comes from sorting and not
    // from the order of arrival.
    for (int score : {120, 4500, 980}) board.ReportScore(score, "dashpilerank", nullptr);
    // One second of frames lets the services work through the sign-in and the reports before the
    // world is destroyed.
    for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60);
  }
  const auto r = RunDashpile("--scores --store " + options.store);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto first = r.output.find("4500"), second = r.output.find("980"),
             third = r.output.find("120");
  ASSERT_NE(first, std::string::npos) << r.output;
  // The scores are compared by their position in the text, which shows the best one is printed
  // first.
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_NE(r.output.find("Best scores on dashpilerank:\n  1  "), std::string::npos) << r.output;

  // A store in an emptied directory holds no scores, and the command has to say so instead of
  // printing an empty table.
  const auto empty = RunDashpile("--scores --store " + (Fresh("no-scores") / "save.db").string());
  EXPECT_NE(empty.output.find("none yet"), std::string::npos) << empty.output;
}

TEST(ServicesApp, BadServiceOptionsAreRefused) {
  for (const char* args : {"--ads always", "--services sometimes"}) {
    const auto r = RunDashpile(std::string("--headless --frames 1 ") + args);
    // The exact code is checked, so a run that started and failed later for another reason with a
    // different code would not pass.
    EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
  }
}

}  // namespace
