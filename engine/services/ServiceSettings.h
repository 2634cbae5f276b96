#pragma once
// How the platform services behave in this installation and this run. The ad network's SDK
// key and unit identifiers are installation data: they come from the environment or from the
// settings file beside the save store, never from the game's code or scenes, and the key is
// never logged or shown.
//
// Settings file "services.conf" (beside the save store), one "name = value" a line, "#" starts
// a comment:
//   ads.sdkKey = ...              environment: DASHPILE_ADS_SDK_KEY
//   ads.interstitialUnit = ...    environment: DASHPILE_ADS_INTERSTITIAL_UNIT
//   ads.rewardedUnit = ...        environment: DASHPILE_ADS_REWARDED_UNIT
//   ads.bannerUnit = ...          environment: DASHPILE_ADS_BANNER_UNIT
// The environment wins over the file.
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// What the local ad network does with a load: fill it after a short wait, answer that it has
// no ad, fail as without a network, or fill it after a long wait.
enum class AdFill { Fill, NoFill, Offline, Slow };

struct AdInstallation {
  std::string sdkKey;  // empty: not set (the SDK will not initialise)
  std::string interstitialUnit = "YOUR_AD_UNIT_ID";
  std::string rewardedUnit = "YOUR_AD_UNIT_ID";
  std::string bannerUnit = "YOUR_BANNER_AD_UNIT_ID";
};

struct ServiceSettings {
  AdInstallation ads;
  AdFill adFill = AdFill::Fill;
  bool offline = false;            // every service unavailable
  std::filesystem::path eventLog;  // analytics and social events; empty: none written
  std::filesystem::path store;     // the save store file; empty: kept in memory
  bool storePersistent = false;    // the store's file is in use (else its tables live in memory)
};

// The settings file's place for a store file: "services.conf" in the same folder.
std::filesystem::path SettingsPathFor(const std::filesystem::path& storePath);
// The default event log beside the store: "events.jsonl".
std::filesystem::path EventLogPathFor(const std::filesystem::path& storePath);

// Reads the installation's ad settings from `file` (may be absent) and the environment
// (`getenv`, replaceable in tests). A bad line is reported in one log line naming the file and
// the line, and skipped.
AdInstallation ReadAdInstallation(const std::filesystem::path& file,
                                  const std::function<const char*(const char*)>& getenv);

const char* AdFillName(AdFill fill);

}  // namespace engine
