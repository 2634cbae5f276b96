#include "engine/physics/JointLimits.h"

namespace engine {

void LoadJointValue(const Json& j, std::initializer_list<JointValueParts> parts, LoadContext& ctx) {
  std::string names;
  for (const auto& p : parts) names += (names.empty() ? "" : ", ") + std::string(p.name);
  if (!j.is_object()) ctx.Fail("expected an object of " + names);
  for (auto& [key, v] : j.items()) {
    if (key.rfind("//", 0) == 0) continue;
    const JointValueParts* part = nullptr;
    for (const auto& p : parts)
      if (key == p.name) part = &p;
    if (!part) ctx.Fail("unknown part '" + key + "' (expected " + names + ")");
    if (!v.is_number()) ctx.Fail("'" + key + "' must be a number");
    *part->value = v.get<float>();
  }
}

Json SaveJointValue(std::initializer_list<std::pair<const char*, float>> parts) {
  Json out = Json::object();
  for (const auto& [name, value] : parts) out[name] = value;
  return out;
}

}  // namespace engine
