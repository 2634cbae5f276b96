#pragma once
// The platform leaderboard: sign the local user in, report a score to a board. On the desktop
// (LocalLeaderboard) the boards are a table of the save store and the local user is the
// account running the game.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct LeaderboardUser {
  std::string name;
  std::string id;
  bool underage = false;
};

struct LeaderboardEntry {
  std::string user;
  std::int64_t score = 0;
  std::int64_t time = 0;  // seconds since 1970 (UTC) when it was reported
};

class Leaderboard {
 public:
  virtual ~Leaderboard() = default;
  virtual bool IsSignedIn() const = 0;
  // The signed-in user; empty fields before sign-in.
  virtual const LeaderboardUser& LocalUser() const = 0;
  // `done(success)` follows from a later frame start.
  virtual void SignIn(std::function<void(bool)> done) = 0;
  virtual void ReportScore(std::int64_t score, const std::string& board,
                           std::function<void(bool)> done) = 0;
  // The best `count` scores of `board`, best first (ties: the earlier report first).
  virtual std::vector<LeaderboardEntry> BestScores(const std::string& board, int count) = 0;
};

}  // namespace engine
