// Offline gold in the game scene as a player meets it: the game closed and started again later
// (--clock), and the game sent to the background for a while (an input script's clock line).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/AppRun.h"

namespace {

using apptest::RunDashpile;
using apptest::Slurp;
using apptest::Temp;

// 2023-11-14 22:13:00 UTC.
constexpr long kClosedAt = 1699999980;

// Keeps just the offline part of each trace line, in frame order. A line without that part throws,
// so a trace that lost it can't pass unnoticed.
std::vector<nlohmann::json> Offline(const std::string& trace) {
  std::vector<nlohmann::json> out;
  std::istringstream in(Slurp(Temp(trace)));
  for (std::string line; std::getline(in, line);)
    out.push_back(nlohmann::json::parse(line).at("offline"));
  return out;
}

std::string RunGame(const std::string& store, long clock, const std::string& trace,
                    const std::string& more = "") {
  // Runs that name the same store follow one another like starts of one installed game: what one
  // saves, the next one finds. The clock is set by the caller, so no test waits for real time.
  const auto r = RunDashpile("--headless --audio none --frames 4 --store " + Temp(store).string() +
                             " --clock " + std::to_string(clock) + " --trace " +
                             Temp(trace).string() + " " + more);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return r.output;
}

TEST(OfflineGoldApp, AGameStartedAgainTwentyMinutesAfterItClosedOffersTheGold) {
  RunGame("offline.db", kClosedAt, "first.jsonl");
  auto first = Offline("first.jsonl");
  ASSERT_FALSE(first.empty());
  EXPECT_FALSE(first.front()["offerOpen"]) << "a first start finds no absence";
  // Stamps count whole minutes: 1699999980 / 60 is exactly 28333333.
  EXPECT_EQ(first.front()["recordedTimeStampUnit"], kClosedAt / 60);

  RunGame("offline.db", kClosedAt + 19 * 60, "soon.jsonl");
  EXPECT_FALSE(Offline("soon.jsonl").front()["offerOpen"]) << "19 minutes later";

  // The run before this one moved the record to minute 19, so the absence is 39 - 19 = 20 minutes,
  // not 39.
  RunGame("offline.db", kClosedAt + 19 * 60 + 20 * 60, "later.jsonl");
  const auto later = Offline("later.jsonl");
  EXPECT_TRUE(later.front()["offerOpen"]) << "20 minutes after the last close";
  EXPECT_EQ(later.front()["currentTimeStampUnit"], kClosedAt / 60 + 39);
  EXPECT_EQ(later.front()["recordedTimeStampUnit"], kClosedAt / 60 + 19);
}

TEST(OfflineGoldApp, AScriptCanSendTheGameAwayForAWhile) {
  const std::string script = Temp("away.txt").string();
  {
    // The inner block closes the file before the game reads it.
    std::ofstream out(script);
    // In frame 2 the clock jumps 1200 s, or 20 minutes, before the focus returns, so the return
    // sees the whole absence.
    out << "1 focus lost\n2 clock +1200\n2 focus gained\n";
  }
  RunGame("away.db", kClosedAt, "away.jsonl", "--input " + script);
  const auto frames = Offline("away.jsonl");
  // One line per frame, so the indexes below are frame numbers.
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_FALSE(frames[1]["offerOpen"]);
  EXPECT_TRUE(frames[2]["offerOpen"]);
  EXPECT_EQ(frames[2]["nowUnit"], kClosedAt / 60 + 20);
}

}  // namespace
