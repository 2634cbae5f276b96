// Off-screen frames of small scenes, checked pixel by pixel.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/render/RenderSettings.h"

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
