/*
 * Reads a scene's render section into a RenderLook and puts it into the world's RenderSettings.
 * Parsing fills a local copy and yields a function that assigns it, so the world keeps its look
 * until that function runs. On unloading, the look goes back to the defaults.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Quote.h"
#include "engine/core/SceneError.h"
#include "engine/core/SceneLoader.h"

namespace engine {

void RenderSettings::SceneUnloading() {
  // Each scene brings its own look; one without a "render" section starts from the defaults.
  static_cast<RenderLook&>(*this) = RenderLook{};
}

RenderSettings& RenderSettingsOf(World& world) {
  return world.GetSystem<RenderSettings>();
}

namespace {

void LoadColor(const Json& j, const char* key, Color& out, LoadContext& ctx) {
  try {
    FieldTraits<Color>::Load(j[key], out, ctx);
  } catch (const SceneError&) {
    ctx.Fail(std::string("render: \"") + key +
             "\" must be a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"");
  }
}

SceneSection renderSection = [](const Json& j, LoadContext& ctx) -> std::function<void(World&)> {
  if (!j.is_object()) ctx.Fail("\"render\" must be an object");
  RenderLook s;
  for (auto& [key, value] : j.items()) {
    if (key == "ambient") {
      LoadColor(j, "ambient", s.ambient, ctx);
      // Tests for the key and not for what has been read so far, so the order of the two keys does
      // not matter.
      if (!j.contains("groundAmbient")) s.groundAmbient = s.ambient;
    } else if (key == "groundAmbient") {
      LoadColor(j, "groundAmbient", s.groundAmbient, ctx);
    } else if (key == "skyColor") {
      LoadColor(j, "skyColor", s.skyColor, ctx);
    } else if (key == "fogColor") {
      LoadColor(j, "fogColor", s.fogColor, ctx);
    } else if (key == "fog") {
      if (!value.is_boolean()) ctx.Fail("render: \"fog\" must be true or false");
      s.fog = value.get<bool>();
    } else if (key == "fogDensity") {
      s.fogDensity = LoadNumber<float>(value, ctx);
      // Written as a negated test so that NaN fails too.
      if (!(s.fogDensity >= 0)) ctx.Fail("render: \"fogDensity\" must be a number of at least 0");
    } else if (key.rfind("//", 0) != 0) {
      ctx.Fail("render: unknown key " + Quote(key) +
               " (ambient, groundAmbient, skyColor, fog, fogDensity, fogColor)");
    }
  }
  return [s](World& w) { static_cast<RenderLook&>(RenderSettingsOf(w)) = s; };
};

// Must stay below renderSection: such objects in one source file are initialised in order, and
// this one takes the lambda.
const SceneSectionRegistrar<SceneSection> registrar("render", renderSection);

}  // namespace

}  // namespace engine
