// The autopilot on the game scene under the executable: run after run through the real
// screens, unattended, the same for a seed (and a device clock set at start).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/AppRun.h"

namespace {

using Json = nlohmann::json;

struct Played {
  std::vector<Json> trace;
  std::string output;
};

Played Play(const std::string& name, int frames) {
  const auto store = apptest::Temp(name + ".db"), trace = apptest::Temp(name + ".trace");
  std::filesystem::remove(store);
  const apptest::Result r = apptest::RunDashpile(
      // A harbour level and one heart: the runs end in crashes, continues and restarts.
      "--headless --autopilot --seed 2 --clock 1800000000 --level 12 "
      "--set vehicleController.life=1 --frames " +
      std::to_string(frames) +
      " --trace-every 10 --trace " + trace.string() + " --store " + store.string() +
      " --analytics " + apptest::Temp(name + ".events").string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  Played p{{}, r.output};
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) p.trace.push_back(Json::parse(line));
  return p;
}

std::string Panel(const Json& line) {
  const Json& p = line["ui"]["panel"];
  return p.is_string() ? p.get<std::string>() : "";
}

// The autopilot's own lines of what it tapped, in order.
std::vector<std::string> Taps(const std::string& output) {
  std::vector<std::string> taps;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    // After the frame the line was written in.
    if (line.rfind("[frame ", 0) == 0) line.erase(0, line.find("] ") + 2);
    if (line.rfind("autopilot: ", 0) == 0) taps.push_back(line);
  }
  return taps;
}

TEST(AutopilotGame, PlaysRunAfterRunThroughTheScreensAndReplaysExactly) {
  const Played a = Play("screens-a", 9000);
  const Played b = Play("screens-b", 9000);
  ASSERT_EQ(a.trace.size(), 900u);
  EXPECT_EQ(a.trace, b.trace);
  EXPECT_EQ(Taps(a.output), Taps(b.output));

  const Json& pilot = a.trace.back()["autopilot"];
  EXPECT_GE(pilot["results"].get<int>(), 2);
  EXPECT_GE(pilot["runs"].get<int>(), 3) << "it did not start again after a result";
  EXPECT_EQ(pilot["deadEnds"], 0) << a.output;

  // Every result gave way to a fresh title (the restart), or after a clear to the prize panel
  // and from there to the title; every run began from the title (the first frame of a
  // reloaded scene, before the UI manager starts, shows no panel).
  std::vector<std::pair<std::string, Json>> shown;
  for (const Json& l : a.trace)
    if (!Panel(l).empty() && (shown.empty() || shown.back().first != Panel(l)))
      shown.emplace_back(Panel(l), l["frame"]);
  for (size_t i = 1; i < shown.size(); ++i) {
    const std::string &was = shown[i - 1].first, &is = shown[i].first;
    if (was == "resultUI") {
      EXPECT_TRUE(is == "mainUI" || is == "prizeUI") << is << " at frame " << shown[i].second;
    }
    if (was == "prizeUI") {
      EXPECT_EQ(is, "mainUI") << "frame " << shown[i].second;
    }
    if (is == "inGameUI" && was != "saveMeUI") {
      EXPECT_EQ(was, "mainUI") << "frame " << shown[i].second;
    }
  }
  // A fresh save holds 200 gold: the first offer is taken and paid, and the run goes on.
  bool paid = false;
  for (size_t i = 1; i < a.trace.size() && !paid; ++i) {
    const Json &before = a.trace[i - 1], &after = a.trace[i];
    if (before["stage"]["saveMeCount"] == 0 && after["stage"]["saveMeCount"] == 1) {
      paid = true;
      EXPECT_LE(after["shop"]["gold"].get<int>(), before["shop"]["gold"].get<int>() - 190);
      EXPECT_EQ(after["stage"]["saveMeNeedCoin"], -1);
      EXPECT_EQ(Panel(after), "inGameUI");
    }
  }
  EXPECT_TRUE(paid) << "no continue was taken";
  const auto taps = Taps(a.output);
  const auto tapped = [&](const std::string& what) {
    return std::any_of(taps.begin(), taps.end(),
                       [&](const std::string& t) { return t.find(what) != std::string::npos; });
  };
  EXPECT_TRUE(tapped("taps (empty spot) on mainUI"));
  EXPECT_TRUE(tapped("(SaveMeCoin) on saveMeUI"));
  EXPECT_TRUE(tapped("(Restart) on resultUI"));
  // Every run began with a tap on the title; a continue is no new run.
  EXPECT_EQ(pilot["runs"].get<long>(),
            std::count_if(taps.begin(), taps.end(), [](const std::string& t) {
              return t.find("taps (empty spot) on mainUI") != std::string::npos;
            }));
}

}  // namespace
