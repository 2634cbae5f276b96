#pragma once
// The analytics SDK: progression events (a level started, completed, failed) and ad events.
// On the desktop (LocalAnalytics) each event is one JSON line in the event log.
#include <cstdint>
#include <string>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };
enum class AnalyticsAdAction { Show, Clicked, FailedShow, RewardReceived };
enum class AnalyticsAdType { RewardedVideo, Interstitial, Banner };

const char* ProgressionStatusName(ProgressionStatus status);
const char* AnalyticsAdActionName(AnalyticsAdAction action);
const char* AnalyticsAdTypeName(AnalyticsAdType type);

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void Initialize() = 0;
  virtual void Progression(ProgressionStatus status, const std::string& name,
                           std::int64_t value) = 0;
  virtual void AdEvent(AnalyticsAdAction action, AnalyticsAdType type, const std::string& sdkName,
                       const std::string& placement) = 0;
};

}  // namespace engine
