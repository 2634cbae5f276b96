#pragma once
// The ad-mediation SDK as the game sees it: the SDK key and initialisation, an interstitial, a
// rewarded and a banner unit by identifier, and the SDK's events. On the desktop the local ad
// network (LocalAdNetwork) stands behind it; a phone build puts the real SDK here.
#include <string>

#include "engine/services/ServiceEvent.h"

namespace engine {

struct AdInfo {
  std::string adUnitId;
  std::string networkName;
  double revenue = 0;  // in US dollars, for revenue-paid events
};

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

enum class BannerPosition { TopCenter, BottomCenter };

// Full-screen units (interstitial, rewarded). Every event names its unit.
struct FullScreenAdEvents {
  ServiceEvent<std::string, AdInfo> loaded;
  ServiceEvent<std::string, AdError> loadFailed;
  ServiceEvent<std::string, AdInfo> displayed;
  ServiceEvent<std::string, AdInfo> clicked;
  ServiceEvent<std::string, AdInfo> hidden;
  ServiceEvent<std::string, AdError, AdInfo> displayFailed;
};

struct RewardedAdEvents : FullScreenAdEvents {
  ServiceEvent<std::string, AdInfo> revenuePaid;
  ServiceEvent<std::string, AdReward, AdInfo> rewardReceived;
};

struct BannerAdEvents {
  ServiceEvent<std::string, AdInfo> loaded;
  ServiceEvent<std::string, AdError> loadFailed;
  ServiceEvent<std::string, AdInfo> clicked;
  ServiceEvent<std::string, AdInfo> revenuePaid;
  ServiceEvent<std::string, AdInfo> expanded;
  ServiceEvent<std::string, AdInfo> collapsed;
};

// What a full-screen ad on show is; none when nothing covers the game.
enum class AdShowing { None, Interstitial, Rewarded };
const char* AdShowingName(AdShowing showing);

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  virtual void SetSdkKey(const std::string& key) = 0;
  // Initialises with the key set before; `initialized` follows when it worked.
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;
  ServiceEvent<> initialized;

  virtual bool IsInterstitialReady(const std::string& unit) const = 0;
  virtual void LoadInterstitial(const std::string& unit) = 0;
  virtual void ShowInterstitial(const std::string& unit) = 0;
  FullScreenAdEvents interstitial;

  virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
  virtual void LoadRewardedAd(const std::string& unit) = 0;
  virtual void ShowRewardedAd(const std::string& unit) = 0;
  RewardedAdEvents rewarded;

  // Makes a banner for `unit` at `position`; it is shown once it has loaded.
  virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
  BannerAdEvents banner;

  virtual AdShowing Showing() const = 0;
};

}  // namespace engine
