#include "engine/core/TraceEvents.h"

namespace engine {

void TraceEvents::Post(std::string_view type, nlohmann::json fields) {
  // The fields become the event: its own frame and type replace any of those names.
  if (!fields.is_object()) fields = nlohmann::json::object();
  fields["frame"] = world_.GetTime().frameCount;
  fields["type"] = type;
  pending_.push_back(std::move(fields));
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
