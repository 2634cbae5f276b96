#pragma once
// Keys that headless runs add to each trace line. A module or the game registers a key with
// a function that describes the world under it:
//   static const engine::TraceKey carKey("car", [](engine::World& w) -> engine::Json {...});
// Keys keep their names once added: tools read them. A key whose function returns a discarded
// value (nlohmann::json(nlohmann::json::value_t::discarded)) is left out of that line: its
// subject is not in this scene at all.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class World;
using TraceFn = std::function<nlohmann::json(World&)>;

std::map<std::string, TraceFn>& TraceKeys();

struct TraceKey {
  TraceKey(const char* key, TraceFn fn) { TraceKeys()[key] = std::move(fn); }
};

// One trace line, written after a frame has run: frame (its index), time, realTime, timeScale,
// objects, steps (fixed steps the frame ran), events (every event posted since the previous
// line, see TraceEvents; it takes them) and eventsDropped (when any gave way unread), then
// every registered key.
nlohmann::json TraceLine(World& world);

}  // namespace engine
