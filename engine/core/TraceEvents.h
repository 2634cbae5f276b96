#pragma once
// What happened in a run, as it happened: the engine and the game post an event (a type and a
// few fields) when something worth seeing from outside occurs, and the next trace line takes
// every event posted since the line before, in order, each stamped with its frame.
//
//   engine::PostEvent(GetWorld(), "hit", {{"path", other.Path()}, {"lifeAfter", life}});
//
// The list is kept per world. When nobody takes it (a run without a trace), the oldest events
// give way to new ones beyond kKept, and the dropped ones are counted instead.
#include <deque>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/World.h"

namespace engine {

class TraceEvents : public WorldSystem {
 public:
  static constexpr size_t kKept = 4096;

  explicit TraceEvents(World& world) : world_(world) {}

  // Adds {"frame": the frame running (or the next one, between frames), "type": type, fields...}.
  // `fields` is an object; a key "frame" or "type" in it is overwritten.
  void Post(std::string_view type, nlohmann::json fields = nlohmann::json::object());
  // Every event posted since the last Take, oldest first, and forgets them.
  nlohmann::json Take();
  // The events waiting, without taking them.
  const std::deque<nlohmann::json>& Pending() const { return pending_; }
  // Events that gave way before anyone took them.
  long Dropped() const { return dropped_; }

 private:
  World& world_;
  std::deque<nlohmann::json> pending_;
  long dropped_ = 0;
};

inline void PostEvent(World& world, std::string_view type,
                      nlohmann::json fields = nlohmann::json::object()) {
  world.GetSystem<TraceEvents>().Post(type, std::move(fields));
}

}  // namespace engine
