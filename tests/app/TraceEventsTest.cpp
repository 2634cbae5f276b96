// The trace of a headless run of the game scene, read back as a tester reads it: the events
// of each line (hits, pickups, panels, clicks, the road being laid), the frame they carry, and
// the keys a rule can be checked from.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/AppRun.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct TracedRun {
  std::vector<Json> lines;
  std::string output;
  // Every event of the run in order, each with the frame of the line that carried it.
  std::vector<std::pair<long, Json>> Events() const {
    std::vector<std::pair<long, Json>> out;
    for (const Json& l : lines)
      for (const Json& e : l["events"]) out.emplace_back(l["frame"].get<long>(), e);
    return out;
  }
  std::vector<Json> OfType(const std::string& type) const {
    std::vector<Json> out;
    for (const auto& [frame, e] : Events())
      if (e["type"] == type) out.push_back(e);
    return out;
  }
  const Json& Line(long frame) const { return lines.at(size_t(frame)); }
};

// A fresh store and a trace of every frame.
TracedRun Play(const std::string& name, const std::string& args, int frames,
               const std::string& input) {
  fs::remove(apptest::Temp(name + ".db"));
  const fs::path script = apptest::Temp(name + ".input");
  std::ofstream(script) << input;
  const fs::path trace = apptest::Temp(name + ".trace");
  apptest::Result r = apptest::RunDashpile(
      "--headless --frames " + std::to_string(frames) + " --trace " + trace.string() + " --store " +
      apptest::Temp(name + ".db").string() + " --input " + script.string() + " " + args);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  TracedRun run;
  run.output = r.output;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) run.lines.push_back(Json::parse(line));
  EXPECT_EQ(run.lines.size(), size_t(frames));
  return run;
}

// Level 6, holding straight from the start: the car runs into the first barrier and on.
const TracedRun& StraightRun() {
  static const TracedRun run =
      Play("trace-straight", "--level 6 --set vehicleController.life=1", 900,
           "10 down 270 300\n600 up\n");
  return run;
}

TEST(TraceEvents, EachEventCarriesTheFrameOfTheLineThatReportsItAndComesOnce) {
  const TracedRun& run = StraightRun();
  ASSERT_FALSE(run.lines.empty());
  long previous = -1;
  size_t count = 0;
  for (const auto& [lineFrame, e] : run.Events()) {
    EXPECT_EQ(e["frame"].get<long>(), lineFrame) << e;
    EXPECT_GE(lineFrame, previous);
    previous = lineFrame;
    ++count;
  }
  EXPECT_GT(count, 100u);
  const Json& first = run.lines.front()["events"];
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[0]["type"], "sceneLoad");
  EXPECT_EQ(first[0]["scene"], "GameScene");
}

TEST(TraceEvents, TheStartIsAPanelSwitchAndAStateChangeInTheFrameOfTheTap) {
  const TracedRun& run = StraightRun();
  std::vector<Json> panels = run.OfType("panel");
  ASSERT_GE(panels.size(), 2u);
  EXPECT_EQ(panels[0]["to"], "mainUI");
  EXPECT_EQ(panels[1]["from"], "mainUI");
  EXPECT_EQ(panels[1]["to"], "inGameUI");
  const long start = panels[1]["frame"];
  EXPECT_GE(start, 10);
  EXPECT_LE(start, 12);
  EXPECT_EQ(run.Line(start - 1)["ui"]["panel"], "mainUI");
  EXPECT_EQ(run.Line(start)["ui"]["panel"], "inGameUI");
  bool ran = false;
  for (const Json& s : run.OfType("state"))
    if (s["component"] == "vehicleController" && s["to"] == "Run") {
      EXPECT_EQ(s["from"], "Ready");
      EXPECT_EQ(s["frame"], start);
      ran = true;
      break;
    }
  EXPECT_TRUE(ran);
  EXPECT_EQ(run.Line(start - 1)["car"]["state"], 0);
  EXPECT_EQ(run.Line(start)["car"]["state"], 1);
  // The state's clock starts at the change and runs with the frames.
  EXPECT_LT(run.Line(start)["car"]["stateTime"].get<double>(), 2.0 / 60);
  EXPECT_NEAR(run.Line(start + 60)["car"]["stateTime"].get<double>() -
                  run.Line(start)["car"]["stateTime"].get<double>(),
              1.0, 1e-3);
}

TEST(TraceEvents, AHitNamesWhatWasHitAndTheLifeBeforeAndAfterAsTheCarShowsIt) {
  const TracedRun& run = StraightRun();
  const std::vector<Json> hits = run.OfType("hit");
  ASSERT_FALSE(hits.empty()) << "holding straight at level 6 meets the first barrier";
  EXPECT_EQ(hits[0]["lifeBefore"], 1) << "the run has one heart, so that it ends in time";
  const std::set<std::string> kinds = {"traffic", "pedestrian", "obstacle", "endLine"};
  for (const Json& h : hits) {
    SCOPED_TRACE(h.dump());
    EXPECT_TRUE(kinds.count(h["kind"].get<std::string>()));
    EXPECT_TRUE(h["path"].get<std::string>().rfind("Streaming/", 0) == 0 || h["kind"] == "endLine");
    const double before = h["lifeBefore"].get<double>(), after = h["lifeAfter"].get<double>();
    EXPECT_DOUBLE_EQ(after, h["kind"] == "endLine" ? 0.0 : before - 1);
    const long f = h["frame"];
    EXPECT_DOUBLE_EQ(run.Line(f)["car"]["life"].get<double>(), after);
    if (f > 0) {
      EXPECT_DOUBLE_EQ(run.Line(f - 1)["car"]["life"].get<double>(), before);
    }
  }
}

TEST(TraceEvents, TheRoadIsLaidStretchByStretchAndRowByRowAsTheEventsTellIt) {
  const TracedRun& run = StraightRun();
  const std::vector<Json> stretches = run.OfType("stretch");
  ASSERT_FALSE(stretches.empty());
  for (size_t i = 0; i < stretches.size(); ++i) {
    EXPECT_EQ(stretches[i]["index"], int(i) + 1);
    EXPECT_LT(stretches[i]["begin"].get<double>(), stretches[i]["end"].get<double>());
    // The line of its frame counts it; the line before does not yet.
    const long f = stretches[i]["frame"];
    EXPECT_GE(run.Line(f)["stage"]["stretches"].get<int>(), stretches[i]["index"].get<int>());
    if (f > 0) {
      EXPECT_LT(run.Line(f - 1)["stage"]["stretches"].get<int>(), stretches[i]["index"].get<int>());
    }
  }
  EXPECT_EQ(run.lines.back()["stage"]["stretches"].get<size_t>(), stretches.size());

  // A row places one object per template drawn, unless what is placed already takes its room;
  // the streaming root switches on only objects that were placed.
  size_t drawn = 0;
  for (const Json& row : run.OfType("spawn")) {
    EXPECT_EQ(row["templates"].size(), row["lanes"].size()) << row;
    drawn += row["templates"].size();
  }
  const std::vector<Json> placed = run.OfType("placed");
  EXPECT_EQ(placed.size() + run.OfType("noRoom").size(), drawn);
  std::multiset<std::string> placedPaths;
  for (const Json& p : placed) placedPaths.insert(p["path"].get<std::string>());
  const std::vector<Json> streamed = run.OfType("streamedIn");
  ASSERT_FALSE(streamed.empty());
  for (const Json& s : streamed) EXPECT_TRUE(placedPaths.count(s["path"].get<std::string>())) << s;
  // What is switched on and not yet gone is what the course counts as active.
  const Json& last = run.lines.back();
  int behind = 0;
  for (const Json& d : run.OfType("destroyed")) behind += d["reason"] == "behind";
  EXPECT_GT(behind, 0);
  int taken = 0;
  for (const Json& p : run.OfType("pickup")) taken += p["taken"].get<bool>();
  EXPECT_EQ(last["course"]["active"].get<int>() + last["course"]["placed"].get<int>(),
            int(placed.size()) - behind - taken);
}

TEST(TraceEvents, StepsCountThePhysicsStepsOfEachFrameAndTheStageKeysFollowTheCar) {
  const TracedRun& run = StraightRun();
  long steps = 0;
  for (const Json& l : run.lines) {
    const long s = l["steps"];
    EXPECT_GE(s, 0);
    EXPECT_LE(s, 1) << "a 60th of a second holds at most one step of 0.02 s";
    steps += s;
    // Fixed steps run as scaled time accumulates: the sum follows the clock.
    EXPECT_NEAR(double(steps), l["time"].get<double>() / 0.02, 1.0) << l["frame"];
  }
  const Json& l = run.Line(300);
  const Json& hip = l["car"]["hip"];
  const double riderZ = hip.is_null() ? l["car"]["z"].get<double>() : hip["z"].get<double>();
  EXPECT_NEAR(l["stage"]["riderZ"].get<double>(), riderZ, 1e-3);
  EXPECT_NEAR(l["stage"]["endLine"]["z"].get<double>(), l["stage"]["levelEnd"].get<double>(), 1e-3);
  EXPECT_TRUE(l["stage"]["endLine"]["active"].get<bool>());
  EXPECT_TRUE(l["stage"]["exInterstitialTime"].is_number());
  EXPECT_LT(l["stage"]["exInterstitialTime"].get<double>(), l["realTime"].get<double>() - 40);
  EXPECT_EQ(l["ui"]["cameraView"], 0) << "a fresh save's view";
  ASSERT_EQ(l["upgrades"].size(), 3u);
  for (const Json& u : l["upgrades"]) {
    EXPECT_EQ(u["levelUpMax"], 10);
    EXPECT_EQ(u["maxLevel"], 11);
  }
}

TEST(TraceEvents, LogLinesBeginWithTheFrameTheyWereWrittenIn) {
  const TracedRun& run = StraightRun();
  std::istringstream out(run.output);
  int numbered = 0, ended = 0;
  for (std::string line; std::getline(out, line);) {
    if (line.rfind("[frame ", 0) != 0) continue;
    ++numbered;
    const long frame = std::stol(line.substr(7));
    EXPECT_GE(frame, 0);
    EXPECT_LE(frame, 900);
    // The analytics hear of the level's end in the frame the result closes the score.
    if (line.find("analytics: progression Fail") != std::string::npos) {
      const std::vector<Json> ends = run.OfType("gameEnd");
      ASSERT_EQ(ends.size(), 1u);
      EXPECT_EQ(frame, ends[0]["frame"].get<long>()) << line;
      ++ended;
    }
  }
  EXPECT_GT(numbered, 0) << run.output;
  EXPECT_EQ(ended, 1) << run.output;
}

// Pause with Space, then tap RESUME where the pause panel shows it: the switch to the pause
// panel, the click with its calls and what the click switches come in order, each in its frame.
TEST(TraceEvents, APauseAndAButtonClickAppearInOrderWithTheirFrames) {
  const TracedRun run = Play("trace-pause", "", 200,
                             "10 down 270 480\n90 up\n100 keydown space\n101 keyup space\n"
                             "150 down 270 510\n151 up\n");
  std::vector<std::pair<long, Json>> events = run.Events();
  auto find = [&](auto pred, size_t from) {
    for (size_t i = from; i < events.size(); ++i)
      if (pred(events[i].second)) return i;
    return events.size();
  };
  const size_t pause =
      find([](const Json& e) { return e["type"] == "panel" && e["to"] == "pauseUI"; }, 0);
  ASSERT_LT(pause, events.size());
  EXPECT_EQ(events[pause].second["from"], "inGameUI");
  EXPECT_EQ(events[pause].second["frame"], 100);
  const size_t click = find([](const Json& e) { return e["type"] == "click"; }, pause);
  ASSERT_LT(click, events.size()) << "the tap at (270, 510) meets the resume button";
  const Json& c = events[click].second;
  EXPECT_EQ(c["frame"], 151) << "a click comes with the release";
  EXPECT_TRUE(c["path"].get<std::string>().rfind("UI/", 0) == 0) << c;
  const Json calls = c["calls"];
  EXPECT_NE(std::find(calls.begin(), calls.end(), "StageManager.Play"), calls.end()) << c;
  const size_t after =
      find([](const Json& e) { return e["type"] == "panel" && e["from"] == "pauseUI"; }, click);
  ASSERT_LT(after, events.size());
  EXPECT_EQ(events[after].second["frame"], 151);
  // While paused the clock stands and no physics step runs.
  for (long f = 102; f < 150; ++f) {
    EXPECT_EQ(run.Line(f)["steps"], 0) << f;
    EXPECT_EQ(run.Line(f)["timeScale"], 0) << f;
  }
}

// The end of a run as the events tell it: the score closed, credited to the result's gold, and
// banked by the restart's click just before the scene loads again.
TEST(TraceEvents, ARunEndsWithItsScoreCreditedAndBankedBeforeTheNextSceneLoads) {
  // A harbour level and one heart: the first run ends within 35 s.
  const TracedRun run = Play(
      "trace-ends", "--autopilot --seed 3 --level 12 --set vehicleController.life=1", 2100, "");
  const std::vector<std::pair<long, Json>> events = run.Events();
  int ends = 0, restarts = 0, pending = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    const Json& e = events[i].second;
    if (e["type"] == "gameEnd") {
      ++ends;
      ASSERT_LT(i + 1, events.size());
      const Json& credit = events[i + 1].second;
      EXPECT_EQ(credit["type"], "payout");
      EXPECT_EQ(credit["reason"], "score");
      EXPECT_EQ(credit["gold"], e["score"]);
      EXPECT_EQ(credit["frame"], e["frame"]);
      EXPECT_EQ(run.Line(e["frame"])["stage"]["bestScore"], e["score"]) << "the first run's best";
      EXPECT_FALSE(run.Line(e["frame"])["ui"]["resultButtons"].get<bool>()) << "a second later";
    }
    if (e["type"] == "payout" && e["reason"] != "runGold") pending += e.value("gold", 0);
    if (e["type"] == "click" && e["calls"] == Json::array({"StageManager.Restart"})) {
      ++restarts;
      ASSERT_LT(i + 2, events.size());
      const Json& bank = events[i + 1].second;
      const Json& load = events[i + 2].second;
      EXPECT_EQ(bank["type"], "payout");
      EXPECT_EQ(bank["reason"], "runGold");
      EXPECT_EQ(bank["gold"], pending);
      pending = 0;
      EXPECT_EQ(load["type"], "sceneLoad");
      EXPECT_EQ(load["frame"], e["frame"]);
      EXPECT_EQ(bank["frame"], e["frame"]);
      EXPECT_TRUE(run.Line(long(e["frame"]) - 1)["ui"]["resultButtons"].get<bool>());
    }
  }
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(restarts, 1);
}

// Every coin of a run is an event: gold pickups, near passes, bounces and hard rider hits
// account for the stored gold with the purchases and the gold banked.
TEST(TraceEvents, TheGoldEventsAccountForEveryChangeOfTheStoredGold) {
  const TracedRun run = Play(
      "trace-gold", "--autopilot --seed 3 --level 12 --set vehicleController.life=1", 2100, "");
  int coins = 0, spent = 0, banked = 0, pickups = 0;
  for (const auto& [frame, e] : run.Events()) {
    const std::string type = e["type"];
    if (type == "pickup" && e["kind"] == "gold") {
      ++pickups;
      EXPECT_EQ(e["value"], 1);
      coins += e["value"].get<int>();
    }
    if (type == "nearPass" || type == "bounce" || type == "riderHit")
      coins += e["coins"].get<int>();
    if (type == "purchase") spent += e["price"].get<int>();
    if (type == "payout" && (e["reason"] == "runGold" || e["reason"] == "offline"))
      banked += e["gold"].get<int>();
  }
  EXPECT_GT(pickups, 0) << "the autopilot aims for gold";
  // A passenger taken in a run: its points, and one more rider on the roof.
  int passengers = 0;
  for (const Json& p : run.OfType("pickup")) {
    if (p["kind"] != "passenger") continue;
    ++passengers;
    EXPECT_EQ(p["value"], 10);
    EXPECT_EQ(p["taken"], true);
    const long f = p["frame"];
    EXPECT_EQ(run.Line(f)["car"]["passengers"].get<int>(),
              run.Line(f - 1)["car"]["passengers"].get<int>() + 1);
    EXPECT_GE(run.Line(f)["stage"]["score"].get<int>(),
              run.Line(f - 1)["stage"]["score"].get<int>() + 10);
  }
  EXPECT_GT(passengers, 0) << "the autopilot aims for passengers";
  EXPECT_EQ(spent, 200) << "the autopilot buys the first run's continue with the starting gold";
  EXPECT_GT(banked, 0);
  const int start = run.lines.front()["shop"]["gold"];
  const int end = run.lines.back()["shop"]["gold"];
  EXPECT_EQ(end - start, coins + banked - spent);
}

}  // namespace
