#pragma once
// Placeholder adapter for a third ad network: its flags and load states are never set, and
// loading or showing does nothing.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"

namespace game {

class OrvAudienceNetwork : public engine::Component {
 public:
  bool isAdClosed = false;
  bool isRewardSuccess = false;
  bool isLoadedinterstitial = false;
  bool isLoadedReward = false;

  void LoadInterstitial() {}
  void ShowInterstitial() {}
  void LoadRewardedVideo() {}
  void ShowRewardedVideo() {}

  static void Fields(engine::FieldList<OrvAudienceNetwork>& f);
};

}  // namespace game
