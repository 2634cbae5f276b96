// Off-screen frames of small scenes, checked pixel by pixel.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"

using rendertest::Near;
using rendertest::PixelAt;
using rendertest::Show;

namespace {

// A camera at the origin looking along +z; sky (0, 0, 1), no light but a white ambient so
// colours come out as they are. The red box sits straight ahead, the green one to the right
// of it (+x).
const char* kBoxScene = R"({
  "render": {"ambient": [1, 1, 1], "skyColor": [0, 0, 1]},
  "assets": {"materials": {"Red": {"color": [1, 0, 0]}, "Green": {"color": [0, 1, 0]}},
             "meshes": {"Cube": {"shape": "box", "size": [1, 1, 1]}}},
  "objects": [
    {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Red", "position": [0, 0, 5],
     "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Red"}]},
    {"name": "Green", "position": [1.5, 0, 5],
     "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Green"}]}
  ]})";

TEST(Draw, RedBoxAheadSkyAtTheCornersAndPlusXOnTheRight) {
  DASHPILE_OFFSCREEN_RENDERER(renderer, 160, 120);
  engine::World world;
  rendertest::LoadScene(world, kBoxScene);
  world.Frame(1 / 60.0f);
  renderer->Draw(world);
  auto px = renderer->ReadPixels();
  ASSERT_EQ(px.size(), 160u * 120u * 4u);
  auto centre = PixelAt(px, 160, 80, 60);
  EXPECT_TRUE(Near(centre, 255, 0, 0)) << Show(centre);
  for (auto [x, y] : {std::pair{0, 0}, {159, 0}, {0, 119}, {159, 119}}) {
    auto corner = PixelAt(px, 160, x, y);
    EXPECT_TRUE(Near(corner, 0, 0, 255)) << x << "," << y << " " << Show(corner);
  }
  // The green box (at +x) is right of the centre, and nothing green is left of it.
  int greenRight = 0, greenLeft = 0;
  for (int x = 0; x < 160; ++x) {
    auto p = PixelAt(px, 160, x, 60);
    if (Near(p, 0, 255, 0)) (x > 80 ? greenRight : greenLeft)++;
  }
  EXPECT_GT(greenRight, 5);
  EXPECT_EQ(greenLeft, 0);
}

}  // namespace

namespace {

// Brightness-free distance between two colours.
int Distance(rendertest::Rgba p, int r, int g, int b) {
  return std::abs(p.r - r) + std::abs(p.g - g) + std::abs(p.b - b);
}

TEST(Draw, FogPullsFarObjectsTowardsTheFogColourAndSwitchesAtRunTime) {
  DASHPILE_OFFSCREEN_RENDERER(renderer, 160, 120);
  engine::World world;
  // White boxes on a black sky, grey fog; the far box is ten times as far as the near one
  // and scaled to fill about as much of the view.
  rendertest::LoadScene(world, R"({
    "render": {"ambient": [1, 1, 1], "skyColor": [0, 0, 0], "fog": true, "fogDensity": 0.02,
               "fogColor": [0.5, 0.5, 0.5]},
    "assets": {"meshes": {"Cube": {"shape": "box"}}},
    "objects": [
      {"name": "Camera", "components": [{"type": "Camera"}]},
      {"name": "Near", "position": [-1, 0, 5], "components": [{"type": "MeshRenderer", "mesh": "Cube"}]},
      {"name": "Far", "position": [10, 0, 50], "scale": 10,
       "components": [{"type": "MeshRenderer", "mesh": "Cube"}]}
    ]})");
  world.Frame(1 / 60.0f);
  auto sample = [&](int x) {
    renderer->Draw(world);
    return PixelAt(renderer->ReadPixels(), 160, x, 60);
  };
  // Near box left of the centre (x = -1 at 5), far box right of it (x = 10 at 50).
  int nearX = 80 - 17, farX = 80 + 17;
  auto nearFogged = sample(nearX), farFogged = sample(farX);
  EXPECT_LT(Distance(farFogged, 128, 128, 128), Distance(nearFogged, 128, 128, 128))
      << Show(nearFogged) << " " << Show(farFogged);
  EXPECT_GT(nearFogged.r, farFogged.r);  // white, pulled down towards grey
  engine::RenderSettingsOf(world).fog = false;
  auto farClear = sample(farX);
  EXPECT_TRUE(Near(farClear, 255, 255, 255)) << Show(farClear);
  engine::RenderSettingsOf(world).fog = true;
  engine::RenderSettingsOf(world).fogDensity = 0.1f;  // thick: the far box is all fog
  auto farThick = sample(farX);
  EXPECT_TRUE(Near(farThick, 128, 128, 128, 3)) << Show(farThick);
}

TEST(Draw, LaterCamerasDrawOnTopAndDisabledOnesNotAtAll) {
  DASHPILE_OFFSCREEN_RENDERER(renderer, 100, 100);
  engine::World world;
  rendertest::LoadScene(world, R"({
    "render": {"skyColor": [0, 0, 1]},
    "objects": [
      {"name": "Main", "components": [{"type": "Camera", "depth": 0}]},
      {"name": "Inset", "components": [{"type": "Camera", "depth": 1, "clearFlags": 1,
        "clearColor": [1, 1, 0], "viewport": [0.5, 0, 0.5, 1]}]},
      {"name": "Under", "components": [{"type": "Camera", "depth": -1, "clearFlags": 1,
        "clearColor": [1, 0, 1]}]}
    ]})");
  world.Frame(1 / 60.0f);
  renderer->Draw(world);
  auto px = renderer->ReadPixels();
  EXPECT_TRUE(Near(PixelAt(px, 100, 25, 50), 0, 0, 255)) << Show(PixelAt(px, 100, 25, 50));
  EXPECT_TRUE(Near(PixelAt(px, 100, 75, 50), 255, 255, 0)) << Show(PixelAt(px, 100, 75, 50));
  world.Find("Inset")->GetComponent<engine::Camera>()->SetEnabled(false);
  renderer->Draw(world);
  px = renderer->ReadPixels();
  EXPECT_TRUE(Near(PixelAt(px, 100, 75, 50), 0, 0, 255)) << Show(PixelAt(px, 100, 75, 50));
}

// The box scene's red box, drawn after `change`, at the centre of the frame.
template <class Change>
rendertest::Rgba CentreAfter(engine::Renderer& renderer, Change change) {
  engine::World world;
  rendertest::LoadScene(world, kBoxScene);
  world.Frame(1 / 60.0f);
  change(world);
  renderer.Draw(world);
  return PixelAt(renderer.ReadPixels(), 160, 80, 60);
}

TEST(Draw, MaterialsAreSharedAndCanBeSwappedAtRunTime) {
  DASHPILE_OFFSCREEN_RENDERER(renderer, 160, 120);
  auto* redBox =
      +[](engine::World& w) { return w.Find("Red")->GetComponent<engine::MeshRenderer>(); };
  // Changing the shared material repaints every renderer that uses it.
  auto recoloured = CentreAfter(*renderer, [&](engine::World& w) {
    redBox(w)->material->color = {1, 1, 1, 1};
  });
  EXPECT_TRUE(Near(recoloured, 255, 255, 255)) << Show(recoloured);
  // Giving one renderer another material changes that one only.
  auto swapped = CentreAfter(*renderer, [&](engine::World& w) {
    redBox(w)->material = w.Find("Green")->GetComponent<engine::MeshRenderer>()->material;
  });
  EXPECT_TRUE(Near(swapped, 0, 255, 0)) << Show(swapped);
  auto hidden = CentreAfter(*renderer, [&](engine::World& w) { redBox(w)->SetEnabled(false); });
  EXPECT_TRUE(Near(hidden, 0, 0, 255)) << Show(hidden);
  auto glowing = CentreAfter(*renderer, [&](engine::World& w) {
    engine::RenderSettingsOf(w).ambient = engine::RenderSettingsOf(w).groundAmbient = {0, 0, 0, 1};
    redBox(w)->material = engine::Material::Make({1, 0, 0, 1}, {0, 0, 1, 1});
  });
  EXPECT_TRUE(Near(glowing, 0, 0, 255)) << "unlit, only the emission shows: " << Show(glowing);
  auto seeThrough = CentreAfter(*renderer, [&](engine::World& w) {
    redBox(w)->material = engine::Material::Make({1, 0, 0, 0.5f});
  });
  EXPECT_TRUE(Near(seeThrough, 128, 0, 128, 10)) << "half red over blue sky: " << Show(seeThrough);
  // A mirrored object (negative scale) still shows its outside.
  auto mirrored = CentreAfter(*renderer, [&](engine::World& w) {
    w.Find("Red")->SetLocalScale({-1, 1, 1});
  });
  EXPECT_TRUE(Near(mirrored, 255, 0, 0)) << Show(mirrored);
}

TEST(Draw, ADirectionalLightBrightensTheFacesItShinesOn) {
  DASHPILE_OFFSCREEN_RENDERER(renderer, 160, 120);
  auto lit = [&](engine::Vec3 lightEuler) {
    return CentreAfter(*renderer, [&](engine::World& w) {
      auto& look = engine::RenderSettingsOf(w);
      look.ambient = look.groundAmbient = {0.2f, 0.2f, 0.2f, 1};
      engine::Object* sun = w.CreateObject("Sun");
      sun->SetEulerAngles(lightEuler);
      sun->AddComponent<engine::Light>();
    });
  };
  auto fromCamera = lit({0, 0, 0});    // shining along +z, onto the face we see
  auto fromBehind = lit({0, 180, 0});  // shining back at the camera
  EXPECT_TRUE(Near(fromCamera, 255, 0, 0)) << Show(fromCamera);
  EXPECT_TRUE(Near(fromBehind, 51, 0, 0, 3)) << "ambient only: " << Show(fromBehind);
}

TEST(Draw, ParticlesAndTrailsShow) {
  DASHPILE_OFFSCREEN_RENDERER(renderer, 160, 120);
  auto smoke = CentreAfter(*renderer, [](engine::World& w) {
    w.Find("Red")->SetActive(false);
    engine::Object* fx = w.CreateObject("Smoke");
    fx->SetPosition({0, 0, 3});
    auto* ps = fx->AddComponent<engine::ParticleSystem>();
    ps->startColor = ps->startColorMax = {1, 1, 1, 1};
    ps->startSize = {1, 1};
    ps->startSpeed = {0, 0};
    ps->Emit(1);
  });
  EXPECT_TRUE(Near(smoke, 255, 255, 255)) << Show(smoke);
  auto skid = CentreAfter(*renderer, [](engine::World& w) {
    w.Find("Red")->SetActive(false);
    w.Find("Camera")->SetPosition({0, 3, 0});
    w.Find("Camera")->SetEulerAngles({30, 0, 0});  // looking down at the road ahead
    engine::Object* wheel = w.CreateObject("Wheel");
    auto* trail = wheel->AddComponent<engine::TrailRenderer>();
    trail->width = 2;
    trail->color = {1, 1, 1, 1};
    trail->lifetime = 100;
    for (int z = 0; z <= 12; ++z) {
      wheel->SetPosition({0, 0, float(z)});
      w.Frame(1 / 60.0f);
    }
  });
  EXPECT_GT(skid.r, 200) << Show(skid);
  EXPECT_GT(skid.g, 200) << Show(skid);
}

TEST(Draw, FiveHundredObjectsOfTwoKindsTakeAHandfulOfDrawCalls) {
  DASHPILE_OFFSCREEN_RENDERER(renderer, 160, 120);
  engine::World world;
  rendertest::LoadScene(world, kBoxScene);
  auto cube = engine::Mesh::Box({1, 1, 1});
  auto ball = engine::Mesh::Sphere(0.5f);
  auto paint = engine::Material::Make({1, 1, 0, 1});
  for (int i = 0; i < 500; ++i) {
    engine::Object* o = world.CreateObject("Thing");
    o->SetPosition({float(i % 20) - 10, -2, 10 + float(i / 20)});
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = i % 2 ? cube : ball;
    r->material = paint;
  }
  world.Frame(1 / 60.0f);
  renderer->Draw(world);
  // One batch per mesh: the two scene boxes share theirs (the materials' colours travel with
  // each instance), and the two new meshes make two more.
  EXPECT_EQ(renderer->LastDrawCalls(), 3);
}

}  // namespace
