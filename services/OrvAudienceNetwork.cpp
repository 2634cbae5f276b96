/*
 * Registers the adapter's flags by name, including the two load states that make the ad manager
 * choose it ahead of the mediation SDK.
 */
#include "services/OrvAudienceNetwork.h"

#include "engine/core/ComponentType.h"

namespace game {

void OrvAudienceNetwork::Fields(engine::FieldList<OrvAudienceNetwork>& f) {
  f.Add("isAdClosed", &OrvAudienceNetwork::isAdClosed)
      .Add("isRewardSuccess", &OrvAudienceNetwork::isRewardSuccess)
      .Add("isLoadedinterstitial", &OrvAudienceNetwork::isLoadedinterstitial)
      .Add("isLoadedReward", &OrvAudienceNetwork::isLoadedReward);
}

DASHPILE_COMPONENT(OrvAudienceNetwork)

}  // namespace game
