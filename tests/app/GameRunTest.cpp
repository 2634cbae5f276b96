// The game scene under the executable: the autopilot, --level and --set as a designer uses
// them, and the refusals of bad settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/AppRun.h"

namespace {

namespace fs = std::filesystem;

using apptest::Result;
using apptest::Temp;

std::vector<nlohmann::json> Trace(const fs::path& p) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// A fresh store each time: the game scene writes the level to it.
std::vector<nlohmann::json> Play(const std::string& name, const std::string& args, int frames) {
  fs::remove(Temp(name + ".db"));
  const fs::path trace = Temp(name + ".trace");
  Result r = apptest::RunDashpile("--headless --frames " + std::to_string(frames) +
                                  " --trace-every 30 --trace " + trace.string() + " --store " +
                                  Temp(name + ".db").string() + " " + args);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return Trace(trace);
}

TEST(GameRun, TheAutopilotStartsTheRunDrivesDownTheRoadAndReplaysExactly) {
  // The device clock is set, so that the two runs cannot straddle a minute of the real one.
  auto a = Play("autopilot-a", "--autopilot --seed 3 --clock 1800000000", 900);
  auto b = Play("autopilot-b", "--autopilot --seed 3 --clock 1800000000", 900);
  ASSERT_EQ(a.size(), 30u);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.front()["car"]["state"], 0);  // the Ready screen before the first touch
  const auto& last = a.back();
  EXPECT_EQ(last["car"]["state"], 1);
  EXPECT_GT(last["car"]["z"].get<double>(), -5000 + 250);
  EXPECT_GT(last["stage"]["stretches"].get<int>(), 4);
  EXPECT_GT(last["course"]["active"].get<int>(), 20);
  // It steered: the car left the lane it started in at some point.
  double spread = 0;
  for (auto& l : a) spread = std::max(spread, std::fabs(l["car"]["x"].get<double>()));
  EXPECT_GT(spread, 1.5);
}

TEST(GameRun, WithoutTheAutopilotTheCarWaitsOnTheReadyScreen) {
  auto t = Play("ready", "", 300);
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.back()["car"]["state"], 0);
  EXPECT_EQ(t.back()["stage"]["level"], 1);
  // The road is laid as far as the car looks ahead, also while it waits.
  EXPECT_GT(t.back()["stage"]["stretches"].get<int>(), 2);
  EXPECT_GT(t.back()["stage"]["currentCourseZ"].get<double>(),
            t.back()["car"]["z"].get<double>() + 150);
}

TEST(GameRun, LevelAndSetChangeTheRunThroughTheFieldLists) {
  auto t = Play("level", "--level 12 --set 'StageManager.levelLength={\"x\":300,\"y\":300}'", 60);
  ASSERT_FALSE(t.empty());
  const auto& s = t.back()["stage"];
  EXPECT_EQ(s["level"], 12);
  EXPECT_EQ(s["currentCourseIndex"], 2);  // levels 11-15: the third look
  EXPECT_NEAR(s["levelEnd"].get<double>(), 300 - 5000, 1e-3);
}

TEST(GameRun, BadSettingsAreRefusedByNameAndNothingRuns) {
  struct Case {
    const char* args;
    const char* says;
  };
  for (const Case& c :
       {Case{"--set StageManager.levelLengthX=1", "StageManager has no field 'levelLengthX'"},
        Case{"--set Stagemanager.level=1", "there is no component type 'Stagemanager'"},
        Case{"--set 'StageManager.level=\"one\"'",
             "component 'StageManager': field 'level': expected a whole number"},
        Case{"--set 'StageManager.level=\"one\"'", "(given by --set 'StageManager.level=\"one\"')"},
        Case{"--set StageManager.level=one", "the value is not JSON"},
        Case{"--set StageManager", "expected TYPE.FIELD=VALUE"}, Case{"--level 0", "--level"}}) {
    const fs::path trace = Temp("refused.trace");
    fs::remove(trace);
    Result r = apptest::RunDashpile(std::string("--headless --frames 5 --store ") +
                                    Temp("refused.db").string() + " --trace " + trace.string() +
                                    " " + c.args);
    EXPECT_NE(r.exitCode, 0) << c.args;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    EXPECT_TRUE(Trace(trace).empty()) << c.args;
  }
}

}  // namespace
