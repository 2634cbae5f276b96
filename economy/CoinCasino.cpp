#include "economy/CoinCasino.h"

#include <cmath>
#include <string>

#include "economy/Shop.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/TraceEvents.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "services/ADManagerForThisGame.h"

namespace game {

int CoinCasino::ZoneOf(float value) {
  if (value < 0.3f) return 2;
  if (value < 0.6f) return 3;
  if (value < 0.8f) return 4;
  return 5;
}

Shop* CoinCasino::TheShop() const {
  return shop ? shop.Get() : Shop::shopInstance.Get();
}

void CoinCasino::ButtonPressed() {
  getCoin = true;
}

void CoinCasino::RequestBonus() {
  ButtonPressed();
  if (adManager)
    adManager->RequestReward(static_cast<int>(ADManagerForThisGame::RewardType::BONUS_COIN));
  else
    engine::LogLine("coin casino: no ad manager in the scene to show the bonus video");
}

void CoinCasino::EarnCoin() {
  if (!showParticle) {
    // The plain payout is in the pending gold already: add what the multiplier puts on top.
    engine::PostEvent(GetWorld(), "payout",
                      {{"reason", "casino"}, {"gold", pow * winCoin - winCoin}, {"pow", pow}});
    if (Shop* s = TheShop()) s->GainCurrentGold(pow * winCoin - winCoin);
  }
  showParticle = true;
  if (coinParticle) coinParticle->SetActive(true);
  StartRoutine(PayOut());
}

engine::Routine CoinCasino::PayOut() {
  if (isPayoutRunning) co_return;
  isPayoutRunning = true;
  co_await engine::WaitSeconds{1};
  if (Shop* s = TheShop()) s->ApplyCurrentGold();
  GetWorld().LoadScene(GetWorld().SceneName());
  isPayoutRunning = false;
}

void CoinCasino::Start() {
  if (coinParticle) coinParticle->SetActive(false);
  adManager = GetWorld().FindFirst<ADManagerForThisGame>(true);
}

void CoinCasino::Update() {
  if (getCoin) return;
  // Real time: the dial swings on while the game is paused.
  const double t = GetTime().realtimeSinceStartup;
  ratio = static_cast<float>(std::fabs(std::sin(t * arrowSpeed)));
  value = 1 - ratio;
  pow = ZoneOf(value);
  if (coinText) coinText->text = "+" + std::to_string(pow * winCoin);
  if (arrow) arrow->SetLocalEulerAngles(engine::Vec3(0, 0, ArrowAngle()));
}

void CoinCasino::Fields(engine::FieldList<CoinCasino>& f) {
  using C = CoinCasino;
  f.Add("arrow", &C::arrow).Add("coinParticle", &C::coinParticle).Add("shop", &C::shop);
  f.Add("winCoin", &C::winCoin).Add("coinText", &C::coinText).Add("arrowSpeed", &C::arrowSpeed);
  f.Method("ButtonPressed", &C::ButtonPressed).Method("EarnCoin", &C::EarnCoin);
  f.Method("RequestBonus", &C::RequestBonus);
}

DASHPILE_COMPONENT(CoinCasino)

}  // namespace game
