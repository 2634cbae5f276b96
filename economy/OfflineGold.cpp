#include "economy/OfflineGold.h"

#include <string>

#include "economy/Shop.h"
#include "economy/TimeStamp.h"
#include "engine/core/ComponentType.h"
#include "engine/core/TraceEvents.h"
#include "engine/store/StoreSystem.h"
#include "engine/ui/Text.h"

namespace game {

void OfflineGold::CheckEarnGold() {
  if (!timeStamp) return;
  currentTimeStampUnit = timeStamp->GetCurrentTimeStampUnit();
  recordedTimeStampUnit = timeStamp->GetRecordTimeStampUnit();
  // Unit stamps are rounded down each on its own: the test counts unit boundaries crossed. A
  // clock set back gives a negative difference and no offer.
  if (currentTimeStampUnit - recordedTimeStampUnit < kAwayUnits) return;
  if (earnGold >= 1) {
    if (offlineUI) offlineUI->SetActive(true);
    if (goldText) goldText->text = std::to_string(2 * std::int64_t(earnGold));
    offerOpen = true;
  }
  timeStamp->Record();
}

void OfflineGold::Take(std::int64_t gold) {
  if (offlineUI) offlineUI->SetActive(false);
  // One offer pays once, by whichever of its two buttons is pressed first.
  if (!offerOpen) return;
  offerOpen = false;
  engine::PostEvent(GetWorld(), "payout", {{"reason", "offline"}, {"gold", gold}});
  Shop::AddStoredGold(GetWorld(), gold);
}

void OfflineGold::Gain2XGold() {
  Take(2 * std::int64_t(earnGold));
}

void OfflineGold::GainOriginalGold() {
  Take(earnGold);
}

void OfflineGold::Record() {
  if (timeStamp) timeStamp->Record();
}

void OfflineGold::Start() {
  if (originalGoldButton) originalGoldButton->SetActive(false);
  // A start is a return to the game too: a player who closed it and starts it again later
  // gets the offer like one who switched back to it.
  CheckEarnGold();
}

void OfflineGold::Update() {
  if (time > kPlainButtonDelay && originalGoldButton) originalGoldButton->SetActive(true);
  time += GetTime().deltaTime;
}

void OfflineGold::OnApplicationFocus(bool focused) {
  if (focused)
    CheckEarnGold();
  else
    Record();
}

void OfflineGold::OnDestroy() {
  Record();
}

void OfflineGold::Fields(engine::FieldList<OfflineGold>& f) {
  using C = OfflineGold;
  f.Add("timeStamp", &C::timeStamp);
  f.Add("currentTimeStampUnit", &C::currentTimeStampUnit);
  f.Add("recordedTimeStampUnit", &C::recordedTimeStampUnit);
  f.Add("earnGold", &C::earnGold);
  f.Add("offlineUI", &C::offlineUI).Add("goldText", &C::goldText).Add("shop", &C::shop);
  f.Add("goldOriginalText", &C::goldOriginalText);
  f.Add("originalGoldButton", &C::originalGoldButton);
  f.Method("Gain2XGold", &C::Gain2XGold).Method("GainOriginalGold", &C::GainOriginalGold);
  f.Method("CheckEarnGold", &C::CheckEarnGold);
}

DASHPILE_COMPONENT(OfflineGold)

}  // namespace game
