// Off-screen frames of the finishing touches: blob shadows, soft puffs and the sky-to-ground
// ambient, checked pixel by pixel.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/core/Object.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

using rendertest::Near;
using rendertest::PixelAt;
using rendertest::Show;

namespace {

constexpr int kW = 160, kH = 120;

// A white floor seen straight from above, lit by a white ambient only, so it shows 255.
const char* kFloorScene = R"({
  "render": {"ambient": [1, 1, 1], "skyColor": [0, 0, 1]},
  "assets": {"meshes": {"Floor": {"shape": "plane", "size": [40, 40]}}},
  "objects": [
    {"name": "Camera", "position": [0, 10, 0], "rotation": [90, 0, 0],
     "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "Floor"}]},
    {"name": "Caster", "position": [0, 1, 0],
     "components": [{"type": "BlobShadow", "size": [2, 2], "opacity": 0.8, "softness": 0.5}]}
  ]})";

TEST(Look, ABlobShadowDarkensTheGroundUnderItsCasterAndNowhereElse) {
  DASHPILE_OFFSCREEN_RENDERER(renderer, kW, kH);
  engine::World world;
  rendertest::LoadScene(world, kFloorScene);
  world.Frame(1 / 60.0f);
  renderer->Draw(world);
  auto px = renderer->ReadPixels();
  // One unit up of eight: 0.8 x 7/8 of the light taken away at the middle.
  auto under = PixelAt(px, kW, kW / 2, kH / 2);
  EXPECT_TRUE(Near(under, 77, 77, 77, 6)) << Show(under);
  // Soft towards the rim, and the floor is untouched a little further out and beyond.
  auto rim = PixelAt(px, kW, kW / 2 + 8, kH / 2);
  EXPECT_GT(rim.r, under.r + 20) << Show(rim);
  EXPECT_LT(rim.r, 250) << Show(rim);
  for (auto [x, y] : {std::pair{kW / 2 + 20, kH / 2}, {10, 10}, {kW - 10, kH - 10}}) {
    auto floor = PixelAt(px, kW, x, y);
    EXPECT_TRUE(Near(floor, 255, 255, 255, 2)) << x << "," << y << " " << Show(floor);
  }
  // Moved aside, the shadow goes with it; switched off, there is none.
  world.Find("Caster")->SetPosition({3, 1, 0});
  renderer->Draw(world);
  px = renderer->ReadPixels();
  EXPECT_TRUE(Near(PixelAt(px, kW, kW / 2, kH / 2), 255, 255, 255, 2));
  world.Find("Caster")->GetComponent<engine::BlobShadow>()->SetEnabled(false);
  renderer->Draw(world);
  px = renderer->ReadPixels();
  int dark = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) dark += PixelAt(px, kW, x, y).r < 250;
  EXPECT_EQ(dark, 0);
}

TEST(Look, APuffIsARoundSoftSpotFacingTheCamera) {
  DASHPILE_OFFSCREEN_RENDERER(renderer, kW, kH);
  engine::World world;
  rendertest::LoadScene(world, R"({"render": {"ambient": [1, 1, 1], "skyColor": [0, 0, 0]},
    "objects": [{"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 60}]}]})");
  engine::Object* smoke = world.CreateObject("Smoke");
  smoke->SetPosition({0, 0, 5});
  auto* ps = smoke->AddComponent<engine::ParticleSystem>();
  ps->Stop();
  ps->renderMode = engine::ParticleRender::Billboard;
  ps->softness = 0.5f;
  ps->startSpeed = {0, 0};
  ps->startSize = {2, 2};
  ps->startColor = ps->startColorMax = {1, 1, 1, 1};
  ps->Emit(1);
  renderer->Draw(world);
  auto px = renderer->ReadPixels();
  // Five units away with a 60-degree view on 120 rows, one unit is about 20.8 pixels.
  const float unit = kH / 2 / (5 * std::tan(30 * engine::kDeg2Rad));
  auto at = [&](float dx, float dy) {
    return PixelAt(px, kW, kW / 2 + int(dx * unit), kH / 2 - int(dy * unit));
  };
  EXPECT_TRUE(Near(at(0, 0), 255, 255, 255, 2)) << Show(at(0, 0));
  EXPECT_TRUE(Near(at(0.3f, 0), 255, 255, 255, 2)) << Show(at(0.3f, 0));
  // Half-way through the soft rim, right and up alike (a pixel either way of the rim's
  // middle moves the shade by about 35).
  for (auto edge : {at(0.75f, 0), at(0, 0.75f), at(-0.75f, 0)})
    EXPECT_NEAR(edge.r, 128, 45) << Show(edge);
  // Round: the corners of its square are empty.
  auto corner = at(0.8f, 0.8f);
  EXPECT_TRUE(Near(corner, 0, 0, 0, 2)) << Show(corner);
}

TEST(Look, FacesOfABoxDifferUnderASkyToGroundAmbient) {
  DASHPILE_OFFSCREEN_RENDERER(renderer, kW, kH);
  auto shades = [&](const char* render) {
    engine::World world;
    rendertest::LoadScene(world, std::string(R"({"render": )") + render + R"(,
      "assets": {"meshes": {"Cube": {"shape": "box", "size": [2, 2, 2]}}},
      "objects": [
        {"name": "Camera", "position": [0, 3, 0], "rotation": [35, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "Box", "position": [0, 0, 4], "rotation": [0, 45, 0],
         "components": [{"type": "MeshRenderer", "mesh": "Cube"}]}]})");
    world.Frame(1 / 60.0f);
    renderer->Draw(world);
    auto px = renderer->ReadPixels();
    int top = 0, side = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        auto p = PixelAt(px, kW, x, y);
        top += Near(p, 230, 230, 230, 3);
        side += Near(p, 140, 140, 140, 3);
      }
    return std::pair{top, side};
  };
  // Sky 0.9, ground 0.2: the top takes the sky's, the upright sides half of each.
  auto [top, side] = shades(R"({"ambient": [0.9, 0.9, 0.9], "groundAmbient": [0.2, 0.2, 0.2],
                                "skyColor": [0, 0, 1]})");
  EXPECT_GT(top, 100);
  EXPECT_GT(side, 100);
  // Ambient alone lights every face alike.
  auto [flatTop, flatSide] = shades(R"({"ambient": [0.9, 0.9, 0.9], "skyColor": [0, 0, 1]})");
  EXPECT_GT(flatTop, 200);
  EXPECT_EQ(flatSide, 0);
}

TEST(Look, AMirroredBoxShowsItsLitOutside) {
  DASHPILE_OFFSCREEN_RENDERER(renderer, kW, kH);
  engine::World world;
  // A sun behind the camera shining on the face the camera sees; a dim ambient.
  rendertest::LoadScene(world, R"({"render": {"ambient": [0.1, 0.1, 0.1], "skyColor": [0, 0, 1]},
    "assets": {"meshes": {"Cube": {"shape": "box"}}},
    "objects": [{"name": "Camera", "components": [{"type": "Camera"}]},
      {"name": "Sun", "components": [{"type": "Light"}]},
      {"name": "Box", "position": [0, 0, 5], "scale": [-1, 1, 1],
       "components": [{"type": "MeshRenderer", "mesh": "Cube"}]}]})");
  world.Frame(1 / 60.0f);
  renderer->Draw(world);
  auto p = PixelAt(renderer->ReadPixels(), kW, kW / 2, kH / 2);
  EXPECT_GT(p.r, 240) << Show(p);
}

struct Cover {
  const char* name;
  engine::Vec4 viewport;
  engine::CameraClear clear;
  int x, y;  // a pixel the camera does not paint
};

class SkyUnderCameras : public ::testing::TestWithParam<Cover> {};

// The frame is cleared to the sky first unless the first camera paints all of it; what a
// camera leaves shows the sky, never the frame before.
TEST_P(SkyUnderCameras, ShowsWhereTheCameraDoesNotPaint) {
  DASHPILE_OFFSCREEN_RENDERER(renderer, kW, kH);
  engine::World world;
  rendertest::LoadScene(world, R"({"render": {"skyColor": [0, 0, 1]},
    "objects": [{"name": "Camera", "components": [
      {"type": "Camera", "clearFlags": 1, "clearColor": [1, 0, 0]}]}]})");
  world.Frame(1 / 60.0f);
  renderer->Draw(world);
  ASSERT_TRUE(Near(PixelAt(renderer->ReadPixels(), kW, GetParam().x, GetParam().y), 255, 0, 0));
  auto* cam = world.Find("Camera")->GetComponent<engine::Camera>();
  cam->viewport = GetParam().viewport;
  cam->clearFlags = GetParam().clear;
  if (GetParam().viewport.z == 0) cam->SetEnabled(false);
  renderer->Draw(world);
  auto p = PixelAt(renderer->ReadPixels(), kW, GetParam().x, GetParam().y);
  EXPECT_TRUE(Near(p, 0, 0, 255)) << Show(p);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, SkyUnderCameras,
    ::testing::Values(
        Cover{"LeftHalf", {0, 0, 0.5f, 1}, engine::CameraClear::SolidColor, kW - 5, kH / 2},
        Cover{"RightHalf", {0.5f, 0, 0.5f, 1}, engine::CameraClear::SolidColor, 5, kH / 2},
        Cover{"BottomHalf", {0, 0, 1, 0.5f}, engine::CameraClear::SolidColor, kW / 2, 5},
        Cover{"TopHalf", {0, 0.5f, 1, 0.5f}, engine::CameraClear::SolidColor, kW / 2, kH - 5},
        Cover{"WholeButKeepsWhatWasThere",
              {0, 0, 1, 1},
              engine::CameraClear::DepthOnly,
              kW / 2,
              kH / 2},
        Cover{"WholeButClearsNothing", {0, 0, 1, 1}, engine::CameraClear::Nothing, kW / 2, kH / 2},
        Cover{"NoCameraAtAll", {0, 0, 0, 0}, engine::CameraClear::SolidColor, kW / 2, kH / 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
