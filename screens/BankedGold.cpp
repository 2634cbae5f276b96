/*
 * Waits until the casino reports its bonus paid, works out both ends of the count in that one
 * update, then moves the shown number between them by elapsed time.
 */
#include "screens/BankedGold.h"

#include <algorithm>
#include <string>

#include "economy/CoinCasino.h"
#include "economy/Shop.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace game {

void BankedGold::Start() {
  if (shown) shown->SetActive(false);
}

void BankedGold::Update() {
  CoinCasino* casino = coinCasino.Get();
  if (!casino || !casino->BonusPaid()) return;
  // Runs once: the ends stay fixed even if the shop's gold changes later. With total 1000, earned
  // 300 and winCoin 100, the bonus is 200 and the count runs from 800 to 1000.
  if (!counting_) {
    const Shop* shop = Shop::shopInstance.Get();
    const std::int64_t total =
        shop ? std::int64_t(shop->GetGold()) + shop->GetCurrentGold() : 0;
    const std::int64_t bonus = std::int64_t(casino->GetEarnCoin()) - casino->winCoin;
    to_ = std::min<std::int64_t>(total, Shop::kMaxGold);
    from_ = std::max<std::int64_t>(to_ - std::max<std::int64_t>(bonus, 0), 0);
    counting_ = true;
    if (shown) shown->SetActive(true);
    if (stopButton) stopButton->SetActive(false);
  } else {
    // Game time, as the pay-out's wait: the count ends before the reload.
    elapsed_ += GetTime().deltaTime;
  }
  // A zero length shows the final amount at once and avoids a division by zero.
  const float t = countSeconds > 0 ? std::min(elapsed_ / countSeconds, 1.0f) : 1.0f;
  now_ = from_ + std::int64_t(double(to_ - from_) * t);
  if (amount) amount->text = std::to_string(now_);
}

void BankedGold::Fields(engine::FieldList<BankedGold>& f) {
  using C = BankedGold;
  f.Add("coinCasino", &C::coinCasino).Add("shown", &C::shown).Add("amount", &C::amount);
  f.Add("stopButton", &C::stopButton);
  f.Add("countSeconds", &C::countSeconds, engine::AtLeast(0));
}

DASHPILE_COMPONENT(BankedGold)

}  // namespace game
