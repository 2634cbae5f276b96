/*
 * Converts between a JSON object and named floats; loading writes straight through the caller's
 * pointers, so parts left out keep their values.
 */
#include "engine/physics/JointLimits.h"

#include "engine/core/Quote.h"

namespace engine {

void LoadJointValue(const Json& j, std::initializer_list<JointValueParts> parts, LoadContext& ctx) {
  std::string names;
  for (const auto& p : parts) names += (names.empty() ? "" : ", ") + std::string(p.name);
  if (!j.is_object()) ctx.Fail("expected an object of " + names);
  for (auto& [key, v] : j.items()) {
    // Keys starting with // are skipped, which lets them serve as comments in the data.
    if (key.rfind("//", 0) == 0) continue;
    const JointValueParts* part = nullptr;
    for (const auto& p : parts)
      if (key == p.name) part = &p;
    // The dereference below relies on Fail not returning.
    if (!part) ctx.Fail("unknown part " + Quote(key) + " (expected " + names + ")");
    *part->value = LoadNumber<float>(v, ctx);
  }
}

Json SaveJointValue(std::initializer_list<std::pair<const char*, float>> parts) {
  Json out = Json::object();
  for (const auto& [name, value] : parts) out[name] = value;
  return out;
}

}  // namespace engine
