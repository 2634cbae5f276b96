/*
 * Builds the JSON record of one frame from the world's clock, its posted events and the functions
 * registered in TraceKeys.
 */
#include "engine/core/Trace.h"

#include "engine/core/TraceEvents.h"
#include "engine/core/World.h"

namespace engine {

// A function-local static exists from its first use, so TraceKey objects in other files can
// register during static initialization in any order.
std::map<std::string, TraceFn>& TraceKeys() {
  static std::map<std::string, TraceFn> keys;
  return keys;
}

nlohmann::json TraceLine(World& world) {
  const Time& t = world.GetTime();
  nlohmann::json line = {{"frame", t.frameCount - 1},  // the frame just run
                         {"time", t.time},
                         {"realTime", t.realtimeSinceStartup},
                         {"timeScale", t.timeScale},
                         {"objects", world.ObjectCount()},
                         {"steps", world.StepsThisFrame()}};
  for (auto& [key, fn] : TraceKeys())
    if (nlohmann::json value = fn(world); !value.is_discarded()) line[key] = std::move(value);
  TraceEvents& events = world.GetSystem<TraceEvents>();
  line["events"] = events.Take();
  // Take does not reset this count, so once above zero it appears in later lines too.
  if (events.Dropped() > 0) line["eventsDropped"] = events.Dropped();
  return line;
}

}  // namespace engine
