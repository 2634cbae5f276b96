#pragma once
// The desktop's analytics: every event is one plain log line and one JSON line in the event
// log ({"service": "analytics", "event": "progression", "status", "name", "value"} or
// {"service": "analytics", "event": "ad", "action", "adType", "sdk", "placement"}). With the
// services offline events are dropped, as an SDK without a network would lose them.
#include "engine/services/Analytics.h"
#include "engine/services/EventLog.h"

namespace engine {

class LocalAnalytics : public Analytics {
 public:
  LocalAnalytics(EventLog& log, bool offline) : log_(log), offline_(offline) {}
  void Initialize() override;
  void Progression(ProgressionStatus status, const std::string& name, std::int64_t value) override;
  void AdEvent(AnalyticsAdAction action, AnalyticsAdType type, const std::string& sdkName,
               const std::string& placement) override;

 private:
  void Record(const std::string& line, const nlohmann::json& event);
  EventLog& log_;
  bool offline_;
  bool initialized_ = false;
};

}  // namespace engine
