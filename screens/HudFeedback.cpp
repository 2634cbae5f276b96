/*
 * Polls the stored gold and the car's life at each update and turns the differences into effects.
 * FindScene runs first because the other steps use the objects it looks up, and Start records the
 * opening gold and hearts so that what the player already had sets nothing off. More gold sends
 * coins from the car's place on screen to the counter, fewer hearts bring flashes and a shake, and
 * the hold hint follows the car's speed directly.
 */
#include "screens/HudFeedback.h"

#include <algorithm>
#include <cmath>

#include "economy/Shop.h"
#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTween.h"
#include "screens/UIManager.h"
#include "vehicle/vehicleController.h"

namespace game {

namespace {
using State = vehicleController::State;
constexpr float kHeartRoundUp = 0.99999f;  // as the hearts are shown: life rounded up

// Adding just under 1 and cutting the fraction counts a started heart as whole: life 2.3 gives 3,
// while exactly 2 stays 2.
int HeartsOf(const vehicleController& car) {
  return int(std::trunc(car.life + kHeartRoundUp));
}
}  // namespace

void HudFeedback::FindScene() {
  engine::World& world = GetWorld();
  // Only empty references are searched for, so ones already set stand, and an object not found is
  // looked for again at the next update.
  if (!playerCar) playerCar = world.FindFirst<vehicleController>();
  if (!shop) shop = world.FindFirst<Shop>();
  if (!uiManager) uiManager = world.FindFirst<UIManager>();
}

void HudFeedback::Start() {
  FindScene();
  if (shop) lastGold_ = shop->GetGold();
  if (playerCar) lastHearts_ = HeartsOf(*playerCar);
}

void HudFeedback::Update() {
  FindScene();
  WatchGold();
  WatchLife();
  FadeHoldHint();
}

bool HudFeedback::HudShown() const {
  return uiManager && uiManager->IsShown(uiManager->inGameUI);
}

// ---------------------------------------------------------------- coins

void HudFeedback::WatchGold() {
  if (!shop) return;
  const int gold = shop->GetGold();
  // Only the run's coins fly: the HUD shows from the start of a run to its end.
  if (gold > lastGold_ && HudShown()) FlyCoins(std::min(gold - lastGold_, maxFlyingCoins));
  // Kept up even while the HUD is hidden, so gold gained then does not fly out as coins when the
  // HUD returns; spending just lowers the mark.
  lastGold_ = gold;
}

engine::Vec2 HudFeedback::CarOnScreen() const {
  engine::World& world = GetWorld();
  const engine::Vec2 screen = engine::ScreenSizeOf(world);
  const engine::Camera* camera = world.FindFirst<engine::Camera>();
  if (uiManager) {
    const auto& views = uiManager->gameViews;
    // A negative view number becomes a huge size_t and fails the bound check below, which leaves
    // the first camera found in use.
    const size_t view = size_t(uiManager->CurrentView());
    if (view < views.size() && views[view])
      if (auto* c = views[view]->GetComponent<engine::Camera>()) camera = c;
  }
  if (!camera || !playerCar) return screen * 0.5f;
  const engine::Vec3 p = camera->WorldToScreenPoint(playerCar->RiderPosition(), int(screen.x),
                                                    int(screen.y));
  return {p.x, p.y};
}

void HudFeedback::FlyCoins(int count) {
  if (!flyingCoin || !coinTarget || count <= 0) return;
  engine::World& world = GetWorld();
  const engine::Vec2 from = CarOnScreen();
  const engine::Vec2 to = engine::ScreenRectOf(*coinTarget).Center();
  for (int i = 0; i < count; ++i) {
    engine::Object* coin = world.Instantiate(*flyingCoin, flyingCoin->Parent(), true);
    auto* rect = coin->GetComponent<engine::RectTransform>();
    auto* tween = coin->GetComponent<engine::UiTween>();
    if (!rect || !tween) {
      world.Destroy(coin);
      return;
    }
    tween->move = true;
    tween->moveFrom = engine::AnchoredPositionAt(*rect, from);
    tween->moveTo = engine::AnchoredPositionAt(*rect, to);
    // With a gap of 0.06 s, five coins start at 0, 0.06, 0.12, 0.18 and 0.24 s.
    tween->delay = coinGap * float(i);
    coin->SetActive(true);
    tween->Play();
  }
}

// ---------------------------------------------------------------- hits

void HudFeedback::WatchLife() {
  if (!playerCar) return;
  const int hearts = HeartsOf(*playerCar);
  if (hearts < lastHearts_) {
    // Going from 3 hearts to 1 flashes indices 1 and 2, the ones lost, with a single shake for
    // both.
    for (int i = hearts; i < lastHearts_; ++i) FlashHeart(i);
    ShakeCamera();
  }
  lastHearts_ = hearts;
}

void HudFeedback::FlashHeart(int index) {
  if (!heartFlash || !uiManager || index < 0 || size_t(index) >= uiManager->heart.size()) return;
  engine::Object* heart = uiManager->heart[size_t(index)].Get();
  auto* place = heart ? heart->GetComponent<engine::RectTransform>() : nullptr;
  if (!place) return;
  // Made under the heart's own parent so that the copied anchors and position mean the same spot.
  engine::Object* flash = GetWorld().Instantiate(*heartFlash, heart->Parent(), true);
  if (auto* rect = flash->GetComponent<engine::RectTransform>()) {
    rect->anchorMin = place->anchorMin;
    rect->anchorMax = place->anchorMax;
    rect->anchoredPosition = place->anchoredPosition;
  }
  flash->SetActive(true);
  if (auto* tween = flash->GetComponent<engine::UiTween>()) tween->Play();
}

void HudFeedback::ShakeCamera() {
  if (auto* shake = GetWorld().FindFirst<engine::CameraShake>()) shake->Shake();
}

// ---------------------------------------------------------------- hints

void HudFeedback::FadeHoldHint() {
  if (!holdHint || !playerCar) return;
  const float span = holdFadeSpeed.y - holdFadeSpeed.x;
  const float speed = playerCar->zVel;
  // With a fade from 4 to 12, a speed of 8 gives 0.5; a span of zero or less makes this a plain
  // switch at the first speed. Slowing down moves the hint back again.
  const float t = span > 0 ? (speed - holdFadeSpeed.x) / span : float(speed >= holdFadeSpeed.x);
  holdHint->Seek(engine::Clamp01(t));
}

void HudFeedback::Fields(engine::FieldList<HudFeedback>& f) {
  using C = HudFeedback;
  f.Add("goldPulse", &C::goldPulse).Add("flyingCoin", &C::flyingCoin);
  f.Add("coinTarget", &C::coinTarget);
  f.Add("maxFlyingCoins", &C::maxFlyingCoins, engine::Between(0, 50));
  f.Add("coinGap", &C::coinGap, engine::Between(0, 1));
  f.Add("heartFlash", &C::heartFlash).Add("holdHint", &C::holdHint);
  f.Add("holdFadeSpeed", &C::holdFadeSpeed);
  f.Add("playerCar", &C::playerCar).Add("shop", &C::shop).Add("uiManager", &C::uiManager);
}

DASHPILE_COMPONENT(HudFeedback)

}  // namespace game
