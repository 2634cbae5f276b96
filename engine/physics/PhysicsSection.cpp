// The "physics" section of scene files:
//   "physics": {"gravity": [0, -9.81, 0], "defaultContactOffset": 0.01,
//               "ignore": [["Car", "Ground"], ["RagDoll", "RagDoll"]]}
// "ignore" lists the layer pairs that do not collide; every other pair does. Each scene
// starts from the defaults, so a scene without the section gets plain settings.
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/core/Quote.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// The initial values stand for keys the section leaves out, and match those PhysicsWorld starts
// with and goes back to on unloading, so change them together.
struct Settings {
  Vec3 gravity{0, -9.81f, 0};
  float contactOffset = 0.01f;
  std::vector<std::pair<int, int>> ignore;
};

// Turns one entry of an 'ignore' pair into a layer index. A negative index means no such layer and
// must not get through.
int LayerNamed(const Json& v, LoadContext& ctx) {
  if (!v.is_string()) ctx.Fail("'ignore' entries are pairs of layer names");
  const std::string name = v.get<std::string>();
  const int layer = ctx.LayerIndex(name);
  if (layer < 0)
    ctx.Fail("'ignore' names layer " + Quote(name) + ", which the scene does not have");
  return layer;
}

Settings Read(const Json& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail("'physics' must be an object");
  Settings s;
  for (auto& [key, v] : j.items()) {
    // A key starting with "//" is a note: "//gravity" is skipped here instead of failing below as
    // unknown.
    if (key.rfind("//", 0) == 0) continue;
    if (key == "gravity") {
      if (!v.is_array() || v.size() != 3) ctx.Fail("'gravity' must be a list of 3 numbers");
      for (int i = 0; i < 3; ++i) s.gravity[i] = LoadNumber<float>(v[i], ctx);
    } else if (key == "defaultContactOffset") {
      s.contactOffset = LoadNumber<float>(v, ctx);
      // Written as a negated test so that NaN fails too, as well as zero and negatives.
      if (!(s.contactOffset > 0)) ctx.Fail("'defaultContactOffset' must be a number above 0");
    } else if (key == "ignore") {
      if (!v.is_array()) ctx.Fail("'ignore' must be a list of layer name pairs");
      for (const Json& pair : v) {
        if (!pair.is_array() || pair.size() != 2)
          ctx.Fail("'ignore' entries are pairs of layer names, like [\"Car\", \"Ground\"]");
        // Both names may be the same: ["RagDoll", "RagDoll"] gives (n, n), which stops that layer
        // colliding with itself.
        s.ignore.emplace_back(LayerNamed(pair[0], ctx), LayerNamed(pair[1], ctx));
      }
    } else {
      ctx.Fail("unknown setting " + Quote(key) + " (known: gravity, defaultContactOffset, ignore)");
    }
  }
  return s;
}

// Works in two stages: the section is read and checked first, and the returned function applies it
// to a world later. It captures the settings by value because `s` is gone by then.
const SceneSectionRegistrar physicsSection(
    "physics", [](const Json& j, LoadContext& ctx) -> std::function<void(World&)> {
      const Settings s = Read(j, ctx);
      return [s](World& world) {
        PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
        physics.SetGravity(s.gravity);
        physics.SetDefaultContactOffset(s.contactOffset);
        // Pairs are only ever switched off, so this counts on the matrix being full beforehand.
        // Order within a pair and repeated pairs make no difference.
        for (auto [a, b] : s.ignore) physics.SetLayerCollision(a, b, false);
      };
    });

}  // namespace

}  // namespace engine
