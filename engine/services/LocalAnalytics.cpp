/*
 * Turns typed analytics calls into a readable log line and a JSON record. Progression and AdEvent
 * build both forms and pass them to Record, the one place that decides whether the event reaches
 * the event log. When offline, the line is still logged but the record is dropped.
 */
#include "engine/services/LocalAnalytics.h"

#include "engine/core/Log.h"

namespace engine {

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
  }
  // Reached only by a value outside the enum, which then gets the first name instead of a null
  // pointer.
  return "Start";
}

const char* AnalyticsAdActionName(AnalyticsAdAction action) {
  switch (action) {
    case AnalyticsAdAction::Show:
      return "Show";
    case AnalyticsAdAction::Clicked:
      return "Clicked";
    case AnalyticsAdAction::FailedShow:
      return "FailedShow";
    case AnalyticsAdAction::RewardReceived:
      return "RewardReceived";
  }
  return "Show";
}

const char* AnalyticsAdTypeName(AnalyticsAdType type) {
  switch (type) {
    case AnalyticsAdType::RewardedVideo:
      return "RewardedVideo";
    case AnalyticsAdType::Interstitial:
      return "Interstitial";
    case AnalyticsAdType::Banner:
      return "Banner";
  }
  return "RewardedVideo";
}

void LocalAnalytics::Initialize() {
  // Returns before the flag is set, so an offline service never counts as initialised.
  if (offline_) {
    Log("analytics: initialise: the service is offline; events are dropped");
    return;
  }
  Log(initialized_ ? "analytics: initialised already" : "analytics: initialised");
  initialized_ = true;
}

void LocalAnalytics::Record(const std::string& line, const nlohmann::json& event) {
  if (offline_) {
    LogLine("analytics: ", line, " (dropped: offline)");
    return;
  }
  LogLine("analytics: ", line);
  // The service name goes in first and the event is merged over it, so an event field called
  // "service" would win.
  nlohmann::json record = {{"service", "analytics"}};
  record.update(event);
  log_.Write(record);
}

void LocalAnalytics::Progression(ProgressionStatus status, const std::string& name,
                                 std::int64_t value) {
  // One name serves both the log line and the record, which keeps the two in step.
  const char* statusName = ProgressionStatusName(status);
  Record(std::string("progression ") + statusName + " " + name + " " + std::to_string(value),
         {{"event", "progression"}, {"status", statusName}, {"name", name}, {"value", value}});
}

void LocalAnalytics::AdEvent(AnalyticsAdAction action, AnalyticsAdType type,
                             const std::string& sdkName, const std::string& placement) {
  const char* actionName = AnalyticsAdActionName(action);
  const char* typeName = AnalyticsAdTypeName(type);
  Record(std::string("ad ") + actionName + " " + typeName + " " + sdkName + " " + placement,
         {{"event", "ad"},
          {"action", actionName},
          {"adType", typeName},
          {"sdk", sdkName},
          {"placement", placement}});
}

}  // namespace engine
