/*
 * Signs the local user in, reports scores to one fixed board and formats that board's best entries
 * as text. These functions reach the leaderboard through the world's service hub and keep no state
 * of their own here. Sign-in and report hand over a callback that logs the outcome, while the
 * listing takes its entries directly and turns each into one line.
 */
#include "services/PlayerLeaderboard.h"

#include <ctime>
#include <functional>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/ServiceEvent.h"
#include "engine/services/ServiceHub.h"

namespace game::leaderboard {

namespace {

constexpr size_t kNameWidth = 24;

// A stored name is outside input: shown cut short, with unprintable bytes escaped.
std::string Printable(const std::string& name) {
  std::string out;
  for (unsigned char c : name.substr(0, kNameWidth)) {
    if (c >= 0x20 && c != 0x7f) {
      out += static_cast<char>(c);
    } else {
      static const char* hex = "0123456789abcdef";
      // A byte outside the printable range becomes four characters, its high and low half in hex:
      // 0x07 is written as \x07.
      out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
    }
  }
  return name.size() > kNameWidth ? out + "..." : out;
}

std::string Date(std::int64_t seconds) {
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&when, &local)) return "?";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace

void SignInLocalUser(engine::Component& owner) {
  engine::Leaderboard& board = engine::ServicesOf(owner.GetWorld()).Scores();
  if (board.IsSignedIn()) return;
  // The callback uses the board by reference and is tied to owner, unlike the one in ReportScore,
  // which captures nothing.
  board.SignIn(engine::BoundTo(owner, std::function<void(bool)>([&board](bool ok) {
                                 if (!ok) return;
                                 const engine::LeaderboardUser& user = board.LocalUser();
                                 engine::LogLine(
                                     "Username: ", user.name, "\nUser ID: ", user.id,
                                     "\nIsUnderage: ", user.underage ? "True" : "False");
                               })));
}

void ReportScore(engine::Component& owner, std::int64_t score) {
  engine::ServicesOf(owner.GetWorld()).Scores().ReportScore(score, kBoard, [](bool ok) {
    engine::Log(ok ? "Reported score successfully" : "Failed to report score");
  });
}

std::vector<std::string> BestScoreLines(engine::World& world, int count) {
  std::vector<std::string> lines;
  const auto best = engine::ServicesOf(world).Scores().BestScores(kBoard, count);
  for (size_t i = 0; i < best.size(); ++i) {
    // A fresh stream per line, since std::left would otherwise carry over to the next rank.
    std::ostringstream line;
    line.width(3);
    line << i + 1 << "  ";
    // Room for a cut name plus its three dots; a name with escapes can be longer and pushes the
    // score right.
    line.width(kNameWidth + 3);
    line << std::left << Printable(best[i].user) << "  ";
    line.width(12);
    line << std::right << best[i].score << "  " << Date(best[i].time);
    lines.push_back(line.str());
  }
  return lines;
}

}  // namespace game::leaderboard
