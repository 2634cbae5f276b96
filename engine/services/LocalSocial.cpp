/*
 * Answers initialisation, login and status requests from later frames through the hub, and writes
 * app events to the event log immediately. Init has to complete online before the other calls do
 * anything useful; Unavailable() is their common gate. A login stores the token that later status
 * requests hand out.
 */
#include "engine/services/LocalSocial.h"

#include "engine/core/Log.h"
#include "engine/services/LocalLeaderboard.h"

namespace engine {

// An empty string means ready. Offline is tested first because initialized_ stays false then too,
// and the offline state is the real cause.
std::string LocalSocial::Unavailable() const {
  if (offline_) return "the service is offline";
  if (!initialized_) return "the SDK is not initialised";
  return {};
}

void LocalSocial::Init(std::function<void()> initComplete, std::function<void(bool)> gameShown) {
  Log("social: initialising");
  gameShown_ = std::move(gameShown);
  hub_.Post(kAnswerSeconds, [this, initComplete = std::move(initComplete)] {
    initialized_ = !offline_;
    Log(initialized_ ? "social: initialised" : "social: initialisation failed: offline");
    // Called after a failed initialisation as well, so the caller has to ask IsInitialized() for
    // the outcome.
    if (initComplete) initComplete();
  });
}

void LocalSocial::ActivateApp() {
  if (const std::string why = Unavailable(); !why.empty()) {
    LogLine("social: app activation not sent: ", why);
    return;
  }
  Log("social: app activated");
  hub_.Events().Write({{"service", "social"}, {"event", "fb_mobile_activate_app"}});
}

void LocalSocial::RetrieveLoginStatus(std::function<void(const LoginStatusResult&)> done) {
  Log("social: retrieving the login status");
  hub_.Post(kAnswerSeconds, [this, done = std::move(done)] {
    LoginStatusResult result;
    // Evaluated when the answer runs, so a login that finishes in between counts. Not being logged
    // in sets failed but leaves error empty.
    result.error = Unavailable();
    result.failed = !result.error.empty() || !loggedIn_;
    if (!result.failed) result.accessToken = token_;
    if (done) done(result);
  });
}

void LocalSocial::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                           std::function<void(const LoginResult&)> done) {
  Log("social: logging in");
  // Decided once, at the call, and captured for the answer: the same value governs hiding and
  // showing the game, so a hide is followed by its matching show.
  const std::string why = Unavailable();
  if (why.empty() && gameShown_) hub_.Post(0, [this] { gameShown_(false); });
  hub_.Post(kAnswerSeconds, [this, why, permissions, done = std::move(done)] {
    LoginResult result;
    result.error = why;
    if (why.empty()) {
      loggedIn_ = true;
      token_ = {LocalLeaderboard::AccountUser().id, permissions};
      if (gameShown_) gameShown_(true);
    }
    if (done) done(result);
  });
}

void LocalSocial::LogAppEvent(const std::string& name,
                              const std::map<std::string, std::string>& parameters) {
  std::string line = "social: app event " + name;
  for (auto& [key, value] : parameters) line += " " + key + "=" + value;
  if (const std::string why = Unavailable(); !why.empty()) {
    LogLine(line, " (not sent: ", why, ")");
    return;
  }
  Log(line);
  hub_.Events().Write({{"service", "social"}, {"event", name}, {"parameters", parameters}});
}

}  // namespace engine
