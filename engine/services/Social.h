#pragma once
// The social SDK: initialisation, app activation, login and app events. On the desktop
// (LocalSocial) the login is the account running the game and app events go to the event log.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct AccessToken {
  std::string userId;
  std::vector<std::string> permissions;
};

struct LoginStatusResult {
  std::string error;  // empty when there was none
  bool failed = false;
  AccessToken accessToken;
};

struct LoginResult {
  std::string error;
  bool cancelled = false;
};

class Social {
 public:
  virtual ~Social() = default;
  virtual bool IsInitialized() const = 0;
  // `initComplete` follows once the SDK tried; `gameShown(false)` while the SDK's own screens
  // cover the game and `gameShown(true)` when they are gone.
  virtual void Init(std::function<void()> initComplete, std::function<void(bool)> gameShown) = 0;
  virtual void ActivateApp() = 0;
  virtual void RetrieveLoginStatus(std::function<void(const LoginStatusResult&)> done) = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                        std::function<void(const LoginResult&)> done) = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual AccessToken CurrentAccessToken() const = 0;
  // An app event with no value to sum.
  virtual void LogAppEvent(const std::string& name,
                           const std::map<std::string, std::string>& parameters) = 0;
};

}  // namespace engine
