#pragma once
// The desktop's leaderboard: the account running the game is the local user, and every
// reported score is a row (board, user, score, time) of the "leaderboard" table in the save
// store's file. Sign-in and reports answer from the next frames, as a platform service would;
// with the services offline both fail.
#include <memory>

#include "engine/services/Leaderboard.h"
#include "engine/services/ServiceHub.h"
#include "engine/services/StoreTables.h"

namespace engine {

class LocalLeaderboard : public Leaderboard {
 public:
  static constexpr double kAnswerSeconds = 0.25;

  LocalLeaderboard(ServiceHub& hub, bool offline);
  bool IsSignedIn() const override { return signedIn_; }
  const LeaderboardUser& LocalUser() const override { return user_; }
  void SignIn(std::function<void(bool)> done) override;
  void ReportScore(std::int64_t score, const std::string& board,
                   std::function<void(bool)> done) override;
  std::vector<LeaderboardEntry> BestScores(const std::string& board, int count) override;

  // The account running the game ($USER, else the account database).
  static LeaderboardUser AccountUser();

 private:
  StoreTables& Tables();
  bool Insert(std::int64_t score, const std::string& board);

  ServiceHub& hub_;
  bool offline_;
  bool signedIn_ = false, signingIn_ = false;
  LeaderboardUser user_;
  std::unique_ptr<StoreTables> tables_;  // opened on first use, once the store is open
};

}  // namespace engine
