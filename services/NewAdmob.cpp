/*
 * Registers by name the three flags that the ad manager collects from this adapter.
 */
#include "services/NewAdmob.h"

#include "engine/core/ComponentType.h"

namespace game {

void NewAdmob::Fields(engine::FieldList<NewAdmob>& f) {
  f.Add("isRewardSuccess", &NewAdmob::isRewardSuccess)
      .Add("isRewardFailed", &NewAdmob::isRewardFailed)
      .Add("isADClosed", &NewAdmob::isADClosed);
}

DASHPILE_COMPONENT(NewAdmob)

}  // namespace game
