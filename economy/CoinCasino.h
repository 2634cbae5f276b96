#pragma once
// The bonus-coin game of the result screen: an arrow swings over a dial of four zones, x2 to
// x5, and the label shows what the zone under it would pay. The player stops the arrow; a
// rewarded video pays the bonus, a coin effect plays, and a second later all pending gold is
// banked and the game scene reloads.
#include <algorithm>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "services/RewardPayouts.h"

namespace engine {
class Text;
}

namespace game {

class ADManagerForThisGame;
class Shop;

class CoinCasino : public engine::Component, public CoinPayout {
 public:
  engine::Ref<engine::Object> arrow;
  engine::Ref<engine::Object> coinParticle;
  engine::Ref<Shop> shop;
  int winCoin = 0;  // the plain payout: the run's score, set when the result opens
  engine::Ref<engine::Text> coinText;
  float arrowSpeed = 2;

  void ButtonPressed();
  bool IsButtonPressed() const { return getCoin; }
  // Saturated: a big run's score times five would not fit an int.
  int GetEarnCoin() const {
    return int(std::min<std::int64_t>(std::int64_t(pow) * winCoin, 2147483647));
  }
  void EarnCoin() override;
  // The bonus button: stops the arrow and asks for the rewarded video that pays the bonus.
  void RequestBonus();

  // The multiplier of the zone under the arrow for `value` (0 at x2's end, 1 at x5's).
  static int ZoneOf(float value);
  // Where the arrow points now, in degrees about the screen axis: -80 at x5's end, +80 at x2's.
  float ArrowAngle() const { return ratio * kSwing - kSwing / 2; }
  int Multiplier() const { return pow; }
  bool BonusPaid() const { return showParticle; }
  bool PayoutRunning() const { return isPayoutRunning; }

  static constexpr float kSwing = 160;  // degrees from one end of the dial to the other

  void Start() override;
  void OnEnable() override;
  void Update() override;

  static void Fields(engine::FieldList<CoinCasino>& f);

 private:
  void Swing();
  Shop* TheShop() const;
  engine::Routine PayOut();

  engine::Ref<ADManagerForThisGame> adManager;
  float value = 1;
  int pow = 1;
  float ratio = 0;
  bool getCoin = false;
  bool showParticle = false;
  bool isPayoutRunning = false;
};

}  // namespace game
