/*
 * Drives the social SDK through callbacks. Awake() starts the initialisation, whose answer reports
 * the app activation and asks for the login status; the two login calls lead to callbacks that
 * write the outcome to the log. The SDK is fetched from the world at each use, and each callback
 * given to it is bound to this component.
 */
#include "services/OrvFacebook.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/ServiceEvent.h"
#include "engine/services/ServiceHub.h"
#include "engine/services/Social.h"

namespace game {

namespace {

engine::Social& Sdk(engine::World& world) {
  return engine::ServicesOf(world).GetSocial();
}

}  // namespace

void OrvFacebook::Fields(engine::FieldList<OrvFacebook>& f) {
  f.Method("Login", &OrvFacebook::Login).Method("ExpressLogin", &OrvFacebook::ExpressLogin);
}

void OrvFacebook::Awake() {
  engine::Social& sdk = Sdk(GetWorld());
  // Initialising is skipped when an earlier scene did it, and on this path no login status is
  // requested.
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
    return;
  }
  // The SDK outlives the scene; its answers must not reach a component that went with it.
  sdk.Init(engine::BoundTo(*this, std::function<void()>([this] { InitCallback(); })),
           engine::BoundTo(*this,
                           std::function<void(bool)>([this](bool shown) { OnHideUnity(shown); })));
}

void OrvFacebook::InitCallback() {
  engine::Social& sdk = Sdk(GetWorld());
  // An answer alone doesn't prove success, so the SDK's state is checked before it is used.
  if (!sdk.IsInitialized()) {
    engine::Log("Failed to Initialize the Facebook SDK");
    return;
  }
  sdk.ActivateApp();
  sdk.RetrieveLoginStatus(engine::BoundTo(
      *this, std::function<void(const engine::LoginStatusResult&)>(
                 [this](const engine::LoginStatusResult& r) { LoginStatusCallback(r); })));
}

void OrvFacebook::OnHideUnity(bool isGameShown) {
  // False stops the clock with 0; true sets it to 1, whatever the scale was before.
  GetWorld().GetTime().timeScale = isGameShown ? 1 : 0;
}

void OrvFacebook::Login() {
  Sdk(GetWorld())
      .LogInWithReadPermissions(
          {"public_profile"},
          engine::BoundTo(*this, std::function<void(const engine::LoginResult&)>(
                                     [this](const engine::LoginResult& r) { AuthCallback(r); })));
}

// Asks only for the login status, without requesting permissions, and shares its callback with the
// check made after initialisation.
void OrvFacebook::ExpressLogin() {
  Sdk(GetWorld())
      .RetrieveLoginStatus(engine::BoundTo(
          *this, std::function<void(const engine::LoginStatusResult&)>(
                     [this](const engine::LoginStatusResult& r) { LoginStatusCallback(r); })));
}

void OrvFacebook::AuthCallback(const engine::LoginResult&) {
  engine::Social& sdk = Sdk(GetWorld());
  // The result argument is ignored; the SDK's own state decides, and the token is read only when
  // someone is logged in.
  if (!sdk.IsLoggedIn()) {
    engine::Log("User cancelled login");
    return;
  }
  const engine::AccessToken token = sdk.CurrentAccessToken();
  engine::Log(token.userId);
  for (const std::string& permission : token.permissions) engine::Log(permission);
}

void OrvFacebook::LoginStatusCallback(const engine::LoginStatusResult& result) {
  // The order matters: an error text comes first, then a failure without one, and only after both
  // are ruled out is the token read.
  if (!result.error.empty())
    engine::LogLine("Error: ", result.error);
  else if (result.failed)
    engine::Log("Failure: Access Token could not be retrieved");
  else
    engine::LogLine("Success: ", result.accessToken.userId);
}

void OrvFacebook::LogLevelEvent(const char* name, const std::string& level) {
  // The level travels as a parameter, not in the event name: LogLevelFailedEvent("7") sends
  // "LevelFailed" with fb_level "7".
  Sdk(GetWorld()).LogAppEvent(name, {{"fb_level", level}});
}

void OrvFacebook::LogAchieveLevelEvent(const std::string& level) {
  LogLevelEvent("fb_mobile_level_achieved", level);
}

void OrvFacebook::LogLevelStartEvent(const std::string& level) {
  LogLevelEvent("LevelStart", level);
}

void OrvFacebook::LogLevelFailedEvent(const std::string& level) {
  LogLevelEvent("LevelFailed", level);
}

DASHPILE_COMPONENT(OrvFacebook)

}  // namespace game
