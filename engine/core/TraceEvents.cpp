#include "engine/core/TraceEvents.h"

namespace engine {

void TraceEvents::Post(std::string_view type, nlohmann::json fields) {
  nlohmann::json event = {{"frame", world_.GetTime().frameCount}, {"type", type}};
  if (fields.is_object())
    for (auto& [key, value] : fields.items())
      if (key != "frame" && key != "type") event[key] = std::move(value);
  pending_.push_back(std::move(event));
  if (pending_.size() > kKept) {
    pending_.pop_front();
    ++dropped_;
  }
}

nlohmann::json TraceEvents::Take() {
  nlohmann::json out = nlohmann::json::array();
  for (auto& event : pending_) out.push_back(std::move(event));
  pending_.clear();
  return out;
}

}  // namespace engine
