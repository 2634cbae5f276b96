/*
 * Parses surface settings from JSON and works out the friction and bounce of two touching
 * surfaces. FromJson starts from the defaults and overwrites the keys it finds, checking each
 * value's range or name. The two Combined functions swap a null material for the default one, then
 * apply whichever of the two combine rules ranks higher.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/FieldList.h"
#include "engine/core/Quote.h"

namespace engine {

DASHPILE_ASSET(PhysicMaterial)

namespace {

// The order must match the PhysicMaterialCombine values, since LoadCombine casts the index found
// here to the enum.
constexpr const char* kCombineNames[] = {"Average", "Minimum", "Multiply", "Maximum"};

PhysicMaterialCombine LoadCombine(const Json& v, const std::string& key, LoadContext& ctx) {
  if (v.is_string()) {
    const std::string name = v.get<std::string>();
    for (int i = 0; i < 4; ++i)
      if (name == kCombineNames[i]) return PhysicMaterialCombine(i);
    ctx.Fail("'" + key + "' is " + Quote(name) +
             "; expected Average, Minimum, Multiply or Maximum");
  }
  // A whole number from 0 to 3 is accepted as the enum value itself, so 2 means Multiply.
  if (std::int64_t i = 0; WholeNumberIn(v, 0, 3, i)) return PhysicMaterialCombine(i);
  ctx.Fail("'" + key + "' must be Average, Minimum, Multiply or Maximum");
}

float LoadAmount(const Json& v, const std::string& key, float hi, LoadContext& ctx) {
  const float x = LoadNumber<float>(v, ctx);
  // Written as !(x >= 0) so that NaN is rejected along with negatives; a hi of 1e38 still shuts
  // out infinity.
  if (!(x >= 0) || x > hi)
    ctx.Fail("'" + key + "' is " + std::to_string(x) + "; it must lie in 0.." +
             (hi > 1e30f ? std::string("any") : std::to_string(int(hi))));
  return x;
}

float Combine(float a, float b, PhysicMaterialCombine ra, PhysicMaterialCombine rb) {
  // The larger enum value wins whichever side it comes from, so swapping the surfaces changes
  // nothing: 0.6 with Average against 0.5 with Multiply gives 0.3.
  switch (std::max(ra, rb)) {
    case PhysicMaterialCombine::Minimum:
      return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
      return a * b;
    case PhysicMaterialCombine::Maximum:
      return std::max(a, b);
    case PhysicMaterialCombine::Average:
    default:
      return (a + b) * 0.5f;
  }
}

const PhysicMaterial& OrDefault(const PhysicMaterial* m) {
  static const PhysicMaterial fallback;
  return m ? *m : fallback;
}

}  // namespace

std::shared_ptr<PhysicMaterial> PhysicMaterial::FromJson(const Json& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail("a physic material is an object of its settings");
  auto m = std::make_shared<PhysicMaterial>();
  for (auto& [key, v] : j.items()) {
    if (key.rfind("//", 0) == 0) continue;
    if (key == "dynamicFriction")
      m->dynamicFriction = LoadAmount(v, key, 1e38f, ctx);
    else if (key == "staticFriction")
      m->staticFriction = LoadAmount(v, key, 1e38f, ctx);
    else if (key == "bounciness")
      m->bounciness = LoadAmount(v, key, 1, ctx);
    else if (key == "frictionCombine")
      m->frictionCombine = LoadCombine(v, key, ctx);
    else if (key == "bounceCombine")
      m->bounceCombine = LoadCombine(v, key, ctx);
    else
      ctx.Fail("unknown physic material setting '" + key +
               "' (known: dynamicFriction, staticFriction, bounciness, frictionCombine, "
               "bounceCombine)");
  }
  return m;
}

// With a null and b at 0.2 using Minimum, the default's 0.6 and Average give way and the result is
// 0.2.
float PhysicMaterial::CombinedFriction(const PhysicMaterial* a, const PhysicMaterial* b) {
  const PhysicMaterial& x = OrDefault(a);
  const PhysicMaterial& y = OrDefault(b);
  return Combine(x.dynamicFriction, y.dynamicFriction, x.frictionCombine, y.frictionCombine);
}

float PhysicMaterial::CombinedBounciness(const PhysicMaterial* a, const PhysicMaterial* b) {
  const PhysicMaterial& x = OrDefault(a);
  const PhysicMaterial& y = OrDefault(b);
  return Combine(x.bounciness, y.bounciness, x.bounceCombine, y.bounceCombine);
}

}  // namespace engine
