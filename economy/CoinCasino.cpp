#include "economy/CoinCasino.h"

#include "economy/Shop.h"
#include "engine/core/ComponentType.h"
#include "engine/ui/Text.h"

namespace game {

void CoinCasino::ButtonPressed() {
  getCoin = true;
}
void CoinCasino::EarnCoin() {}
void CoinCasino::Start() {}
void CoinCasino::Update() {}

void CoinCasino::Fields(engine::FieldList<CoinCasino>& f) {
  using C = CoinCasino;
  f.Add("arrow", &C::arrow).Add("coinParticle", &C::coinParticle).Add("shop", &C::shop);
  f.Add("winCoin", &C::winCoin).Add("coinText", &C::coinText).Add("arrowSpeed", &C::arrowSpeed);
  f.Method("ButtonPressed", &C::ButtonPressed).Method("EarnCoin", &C::EarnCoin);
}

DASHPILE_COMPONENT(CoinCasino)

}  // namespace game
