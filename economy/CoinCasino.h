#pragma once
// The bonus-coin game of the result screen: an arrow swings over a dial of four zones, x2 to
// x5, and the label shows what the zone under it would pay. The player stops the arrow; a
// rewarded video pays the bonus, a coin effect plays, and a second later all pending gold is
// banked and the game scene reloads.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"
#include "services/RewardPayouts.h"

namespace engine {
class Text;
}

namespace game {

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
  int GetEarnCoin() const { return pow * winCoin; }
  void EarnCoin() override;

  void Start() override;
  void Update() override;

  static void Fields(engine::FieldList<CoinCasino>& f);

 private:
  float value = 1;
  int pow = 1;
  float ratio = 0;
  bool getCoin = false;
  bool showParticle = false;
  bool isPayoutRunning = false;
};

}  // namespace game
