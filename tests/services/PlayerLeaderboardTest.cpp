// The game's leaderboard calls: the sign-in of the local user and the score report, with
// the lines they log, and the best-score lines for the terminal.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/LocalLeaderboard.h"
#include "services/LocalNotice.h"
#include "services/PlayerLeaderboard.h"
#include "tests/services/ServicesTestKit.h"

namespace {

using servicestest::ServicesWorld;

TEST(PlayerLeaderboard, SignsInTheLocalUserOnceReportsToTheGamesBoardAndLogsBoth) {
  ServicesWorld s;
  // Any component of the scene can own the calls; its answers end with it.
  auto* owner = s.world.CreateObject("Stage")->AddComponent<game::LocalNotice>();
  engine::LogCapture log;
  // Sent before the sign-in on purpose: the report fails and must leave no row, which the count of
  // two lines below confirms.
  game::leaderboard::ReportScore(*owner, 10);
  game::leaderboard::SignInLocalUser(*owner);
  // The answers arrive while frames run, so the log is read only after this second.
  s.Run(1);
  const engine::LeaderboardUser user = engine::LocalLeaderboard::AccountUser();
  EXPECT_TRUE(log.Contains("Failed to report score")) << "reported before the sign-in";
  EXPECT_TRUE(
      log.Contains("Username: " + user.name + "\nUser ID: " + user.id + "\nIsUnderage: False"));
  game::leaderboard::SignInLocalUser(*owner);
  game::leaderboard::ReportScore(*owner, 4200);
  game::leaderboard::ReportScore(*owner, 900);
  s.Run(1);
  EXPECT_TRUE(log.Contains("Reported score successfully"));
  int signIns = 0;
  // Adds 1 for each line that equals the text exactly. The capture spans both sign-in calls, so a
  // second real sign-in would make it 2.
  for (const std::string& line : log.Lines())
    signIns += line == "leaderboard: signing in the local user";
  EXPECT_EQ(signIns, 1) << "signed in again while signed in";

  const auto lines = game::leaderboard::BestScoreLines(s.world, 10);
  ASSERT_EQ(lines.size(), 2u);
  // A line opens with the rank in five characters, then the name cut to 24. The higher score has
  // to come first although both reports went out together.
  EXPECT_EQ(lines[0].rfind("  1  " + user.name.substr(0, 24), 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("4200"), std::string::npos);
  EXPECT_NE(lines[1].find("900"), std::string::npos);
  EXPECT_EQ(s.Hub().Scores().BestScores(game::leaderboard::kBoard, 10).front().score, 4200);
}

TEST(PlayerLeaderboard, ASignInAnsweredAfterItsOwnerWentLogsNothing) {
  ServicesWorld s;
  auto* owner = s.world.CreateObject("Stage")->AddComponent<game::LocalNotice>();
  game::leaderboard::SignInLocalUser(*owner);
  // Destroyed before a frame can deliver the answer. The sign-in belongs to the hub and still
  // completes; only the log line tied to the owner is dropped.
  s.world.Destroy(&owner->Owner());
  engine::LogCapture log;
  s.Run(1);
  EXPECT_TRUE(s.Hub().Scores().IsSignedIn());
  EXPECT_FALSE(log.Contains("Username: "));
}

TEST(PlayerLeaderboard, AFailedSignInLogsNoUser) {
  // The second argument puts the services offline, which is what makes the sign-in fail.
  ServicesWorld s(engine::AdFill::Fill, true);
  auto* owner = s.world.CreateObject("Stage")->AddComponent<game::LocalNotice>();
  engine::LogCapture log;
  game::leaderboard::SignInLocalUser(*owner);
  s.Run(1);
  EXPECT_FALSE(s.Hub().Scores().IsSignedIn());
  EXPECT_TRUE(log.Contains("leaderboard: sign-in failed"));
  EXPECT_FALSE(log.Contains("Username: "));
}

// A board whose rows the test writes itself, as a damaged or foreign store could hold them.
class FixedBoard : public engine::Leaderboard {
 public:
  // Handed back as they are, whichever board or count is asked for, so a test decides both the
  // order and the content. The callbacks of SignIn and ReportScore are never called.
  std::vector<engine::LeaderboardEntry> rows;
  engine::LeaderboardUser user;
  bool IsSignedIn() const override { return true; }
  const engine::LeaderboardUser& LocalUser() const override { return user; }
  void SignIn(std::function<void(bool)>) override {}
  void ReportScore(std::int64_t, const std::string&, std::function<void(bool)>) override {}
  std::vector<engine::LeaderboardEntry> BestScores(const std::string&, int) override {
    return rows;
  }
};

TEST(PlayerLeaderboard, BestScoreLinesShowStoredNamesCutShortWithUnprintableBytesEscaped) {
  ServicesWorld s;
  auto board = std::make_unique<FixedBoard>();
  // One row for each case: a control byte to escape and pad, a name of 30 characters to cut, and
  // the byte 0x7f, which is unprintable though it lies above the letters.
  board->rows = {{"ann lee\x01", 4200, 0}, {std::string(30, 'z'), 7, 0}, {"del\x7f", 1, 0}};
  s.Hub().SetLeaderboard(std::move(board));
  const auto lines = game::leaderboard::BestScoreLines(s.world, 10);
  ASSERT_EQ(lines.size(), 3u);
  const std::string name = "ann lee\\x01";
  // The columns are rank 5, name 27, gap 2, score 12, gap 2. The escaped name takes 7 + 4 = 11
  // characters and is padded with 16 spaces; the score has 8 spaces before its 4 digits.
  EXPECT_EQ(lines[0].substr(0, 5 + 27 + 2 + 12 + 2),
            "  1  " + name + std::string(27 - name.size(), ' ') + "  " + "        4200  ");
  // 24 letters and three dots fill the 27 characters exactly, so a long name cannot push the score
  // out of its column.
  EXPECT_EQ(lines[1].substr(5, 27), std::string(24, 'z') + "...");
  EXPECT_EQ(lines[2].substr(5, 9), "del\\x7f  ");
  // The first 48 characters are checked above; at least 16 more must follow for the date.
  EXPECT_GE(lines[0].size(), 5u + 27 + 2 + 12 + 2 + 16) << "no date: " << lines[0];
}

}  // namespace
