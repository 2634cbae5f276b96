#include "economy/CoinCasino.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "economy/Shop.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/TraceEvents.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "services/ADManagerForThisGame.h"

namespace game {

// Upper bounds are exclusive: 0.6 already pays x4.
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
    // Wide: a big run's score times five would not fit an int; the pending gold saturates.
    const std::int64_t bonus = std::int64_t(pow) * winCoin - winCoin;
    const int paid = int(std::clamp<std::int64_t>(bonus, 0, Shop::kMaxGold));
    engine::PostEvent(GetWorld(), "payout",
                      {{"reason", "casino"}, {"gold", paid}, {"pow", pow}});
    if (Shop* s = TheShop()) s->GainCurrentGold(paid);
  }
  showParticle = true;
  if (coinParticle) coinParticle->SetActive(true);
  StartRoutine(PayOut());
}

engine::Routine CoinCasino::PayOut() {
  // A second routine started during the wait ends here, so the gold is banked by one routine.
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

// Shown with the result: the dial is where the swing has it from the first frame it is drawn,
// not at its defaults until the next update.
void CoinCasino::OnEnable() {
  if (!getCoin) Swing();
}

void CoinCasino::Update() {
  if (!getCoin) Swing();
}

void CoinCasino::Swing() {
  // Real time: the dial swings on while the game is paused.
  const double t = GetTime().realtimeSinceStartup;
  ratio = static_cast<float>(std::fabs(std::sin(t * arrowSpeed)));
  value = 1 - ratio;
  pow = ZoneOf(value);
  if (coinText) coinText->text = "+" + std::to_string(std::int64_t(pow) * winCoin);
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
