#pragma once
// Scene-wide drawing state: ambient light, sky colour and fog (exponential squared). The
// ambient is a sky-to-ground blend: faces looking up take `ambient`, faces looking down
// `groundAmbient`, the sides what lies between (a scene that gives only "ambient" lights every
// face alike). A scene file sets it in its "render" section:
//   "render": {"ambient": [r, g, b], "groundAmbient": [r, g, b], "skyColor": [r, g, b],
//              "fog": true, "fogDensity": 0.01, "fogColor": [r, g, b]}
// and the game may change any of it at run time. A scene without the section starts from the
// defaults below.
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

struct RenderLook {
  Color ambient{0.4f, 0.4f, 0.45f, 1};
  Color groundAmbient{0.4f, 0.4f, 0.45f, 1};
  Color skyColor{0.55f, 0.75f, 0.95f, 1};
  bool fog = false;
  float fogDensity = 0.01f;
  Color fogColor{0.7f, 0.8f, 0.9f, 1};
};

class RenderSettings : public WorldSystem, public RenderLook {
 public:
  explicit RenderSettings(World&) {}
  void SceneUnloading() override;
};

RenderSettings& RenderSettingsOf(World& world);

}  // namespace engine
