#pragma once
// What the HUD answers a run's events with: every coin the run earns is drawn flying from the
// car to the gold counter, which pulses as it lands; a hit flashes the heart it cost and
// shakes the camera in view; the "hold to drive" hint fades away as the car gets up to speed.
// It watches the car's life and the stored gold, so whatever pays a coin or costs a life is
// shown the same way.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class UiTween;
}

namespace game {

class vehicleController;
class Shop;
class UIManager;

class HudFeedback : public engine::Component {
 public:
  engine::Ref<engine::UiTween> goldPulse;  // the counter's pulse, played as a coin lands
  engine::Ref<engine::Object> flyingCoin;  // switched-off template: a coin with a move tween
  engine::Ref<engine::Object> coinTarget;  // where the coins land
  int maxFlyingCoins = 5;                  // at once, however many a frame pays
  float coinGap = 0.06f;                   // seconds between coins of one payment
  engine::Ref<engine::Object> heartFlash;  // switched-off template: a heart that bursts away
  engine::Ref<engine::UiTween> holdHint;   // fades out over `holdFadeSpeed`
  engine::Vec2 holdFadeSpeed{4, 12};       // forward speed (units/s): starts fading, gone
  // Found in the scene when left empty.
  engine::Ref<vehicleController> playerCar;
  engine::Ref<Shop> shop;
  engine::Ref<UIManager> uiManager;

  void Start() override;
  void Update() override;

  static void Fields(engine::FieldList<HudFeedback>& f);

 private:
  void FindScene();
  bool HudShown() const;
  void WatchGold();
  void FlyCoins(int count);
  void WatchLife();
  void FlashHeart(int index);
  void ShakeCamera();
  void FadeHoldHint();
  engine::Vec2 CarOnScreen() const;

  int lastGold_ = 0;
  int lastHearts_ = 0;
};

}  // namespace game
