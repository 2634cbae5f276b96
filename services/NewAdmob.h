#pragma once
// Placeholder adapter for a second ad network: the same flags as the others, never set; it
// loads and shows nothing and is never ready.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"

namespace game {

class NewAdmob : public engine::Component {
 public:
  bool isRewardSuccess = false;
  bool isRewardFailed = false;
  bool isADClosed = false;

  void ShowBanner() {}
  void HideBanner() {}
  void ShowInterstitial() {}
  void ShowRewardVideo() {}
  bool IsInterstitialReady() const { return false; }
  bool IsRewardVideoReady() const { return false; }

  static void Fields(engine::FieldList<NewAdmob>& f);
};

}  // namespace game
