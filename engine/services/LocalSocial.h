#pragma once
// The desktop's social SDK: it initialises unless the services are offline, the login is the
// account running the game (its login screen covers the game for a moment, as a phone's
// would), and app events go to the event log as {"service": "social", "event": name,
// "parameters": {...}}, the app activation as the event "fb_mobile_activate_app".
#include "engine/services/EventLog.h"
#include "engine/services/ServiceHub.h"
#include "engine/services/Social.h"

namespace engine {

class LocalSocial : public Social {
 public:
  static constexpr double kAnswerSeconds = 0.3;

  LocalSocial(ServiceHub& hub, bool offline) : hub_(hub), offline_(offline) {}
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> initComplete, std::function<void(bool)> gameShown) override;
  void ActivateApp() override;
  void RetrieveLoginStatus(std::function<void(const LoginStatusResult&)> done) override;
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const LoginResult&)> done) override;
  bool IsLoggedIn() const override { return loggedIn_; }
  AccessToken CurrentAccessToken() const override { return token_; }
  void LogAppEvent(const std::string& name,
                   const std::map<std::string, std::string>& parameters) override;

 private:
  std::string Unavailable() const;
  ServiceHub& hub_;
  bool offline_;
  bool initialized_ = false, loggedIn_ = false;
  AccessToken token_;
  std::function<void(bool)> gameShown_;
};

}  // namespace engine
