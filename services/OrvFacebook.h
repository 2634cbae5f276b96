#pragma once
// The game's link to the social SDK: it initialises the SDK when created (or, when that was
// done in an earlier scene, only reports an app activation), keeps the game's time stopped
// while the SDK's own screens cover the game, offers a login and logs level events. Results
// are only logged.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"

namespace engine {
struct LoginResult;
struct LoginStatusResult;
}  // namespace engine

namespace game {

class OrvFacebook : public engine::Component {
 public:
  void Awake() override;

  void Login();
  void ExpressLogin();
  void LogAchieveLevelEvent(const std::string& level);
  void LogLevelStartEvent(const std::string& level);
  void LogLevelFailedEvent(const std::string& level);

  static void Fields(engine::FieldList<OrvFacebook>& f);

 private:
  void InitCallback();
  void OnHideUnity(bool isGameShown);
  void AuthCallback(const engine::LoginResult& result);
  void LoginStatusCallback(const engine::LoginStatusResult& result);
  void LogLevelEvent(const char* name, const std::string& level);
};

}  // namespace game
