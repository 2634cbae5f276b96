// Screenshots, the share picture and the UI overlay drawn over the 3D view.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "RenderTestScene.h"
#include "engine/core/Log.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/Screenshot.h"

using rendertest::Near;
using rendertest::PixelAt;
using rendertest::Show;

namespace {

// Draws small scenes off screen and checks the pixels, either read back from the renderer or
// decoded from the PNG it wrote. Every test shares this scene: a red box straight ahead under full
// ambient light against a blue sky, so a pixel's colour tells what was drawn there. The overlay
// tests place quads in the world's Overlay2D, draw through their fixture and compare with known
// colours or with the engine's own coverage functions. Pictures count rows from the top and the
// overlay counts from the bottom, so row y of a 100-pixel picture has its centre at overlay height
// 100 - y - 0.5.
const char* kRedAhead = R"({
  "render": {"ambient": [1, 1, 1], "skyColor": [0, 0, 1]},
  "objects": [
    {"name": "Camera", "components": [{"type": "Camera"}]},
    {"name": "Red", "position": [0, 0, 5], "components": [{"type": "MeshRenderer",
      "mesh": {"shape": "box"}, "material": {"color": [1, 0, 0]}}]}]})";

struct Decoded {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Data that can't be decoded gives an empty rgba, so callers check the size before they read a
// pixel: PixelAt does no bounds check.
Decoded DecodePng(const std::vector<uint8_t>& bytes) {
  Decoded d;
  int channels = 0;
  // The final 4 makes stb return four channels whatever the file holds, which the size below and
  // PixelAt both count on. The file's own channel count lands in channels and isn't used.
  uint8_t* data =
      stbi_load_from_memory(bytes.data(), int(bytes.size()), &d.width, &d.height, &channels, 4);
  if (!data) return d;
  d.rgba.assign(data, data + size_t(d.width) * size_t(d.height) * 4);
  // The buffer is stb's and has to go back to it once the pixels are copied.
  stbi_image_free(data);
  return d;
}

// A file that can't be opened reads as empty, so a missing picture shows up as a failed size check
// after decoding.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Picture, TheGamesScreenshotIsWrittenAfterTheNextDrawnFrame) {
  DASHPILE_OFFSCREEN_RENDERER(renderer, 64, 48);
  engine::World world;
  rendertest::LoadScene(world, kRedAhead);
  auto path = (rendertest::TempDir() / "12.5.png").string();
  // A file left from an earlier run would break the check that nothing is written before a frame
  // is drawn.
  std::filesystem::remove(path);
  world.Frame(1 / 60.0f);
  engine::RequestScreenshot(world, path);
  EXPECT_FALSE(std::filesystem::exists(path));  // nothing until a frame is drawn
  engine::Picture shared;
  // The callback runs later, inside Draw, and writes through a reference, so shared has to live
  // until then.
  engine::RequestPicture(world, [&](const engine::Picture& p) { shared = p; });
  renderer->Draw(world);
  Decoded file = DecodePng(ReadFile(path));
  // Fatal on purpose: the pixel reads below would run off the end of a smaller picture.
  ASSERT_EQ(file.width, 64);
  ASSERT_EQ(file.height, 48);
  EXPECT_TRUE(Near(PixelAt(file.rgba, 64, 32, 24), 255, 0, 0))
      << Show(PixelAt(file.rgba, 64, 32, 24));
  EXPECT_TRUE(Near(PixelAt(file.rgba, 64, 0, 0), 0, 0, 255));
  // The share picture is the same frame, and encodes to the same image.
  ASSERT_EQ(shared.width, 64);
  EXPECT_EQ(shared.rgba, renderer->ReadPixels());
  Decoded again = DecodePng(engine::EncodePng(shared));
  EXPECT_EQ(again.rgba, file.rgba);
  // A request is served once.
  std::filesystem::remove(path);
  // A request still pending would write the removed file again here.
  renderer->Draw(world);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Picture, SavePngRefusesWhatItCannotWriteAndSaysSo) {
  DASHPILE_OFFSCREEN_RENDERER(renderer, 32, 32);
  engine::World world;
  rendertest::LoadScene(world, kRedAhead);
  // Catches log lines from here on, so it has to exist before the first refused save.
  engine::LogCapture log;
  auto path = (rendertest::TempDir() / "early.png").string();
  EXPECT_FALSE(renderer->SavePng(path));
  EXPECT_TRUE(log.Contains("no frame has been drawn yet")) << path;
  renderer->Draw(world);
  EXPECT_FALSE(renderer->SavePng("/nonexistent-dir/shot.png"));
  EXPECT_TRUE(log.Contains("/nonexistent-dir/shot.png"));
  EXPECT_TRUE(renderer->SavePng(path));
  EXPECT_EQ(DecodePng(ReadFile(path)).width, 32);
  // A 2 by 2 picture needs 2 * 2 * 4 = 16 bytes and gets 3, so the encoder returns nothing.
  EXPECT_TRUE(engine::EncodePng(engine::Picture{2, 2, {1, 2, 3}}).empty());  // short data
}

// A fresh renderer first draws with each of its states off to the side; nothing of that shows
// in, or counts towards, the frame it draws then.
TEST(Picture, TheFirstFrameIsTheSameAsAnyLaterOne) {
  DASHPILE_OFFSCREEN_RENDERER(renderer, 64, 64);
  engine::World world;
  rendertest::LoadScene(world, kRedAhead);
  renderer->Draw(world);
  const auto first = renderer->ReadPixels();
  const int firstCalls = renderer->LastDrawCalls();
  renderer->Draw(world);
  EXPECT_EQ(renderer->LastDrawCalls(), firstCalls);
  EXPECT_TRUE(renderer->ReadPixels() == first);
}

TEST(Picture, ResizingChangesTheFrameSize) {
  DASHPILE_OFFSCREEN_RENDERER(renderer, 32, 32);
  engine::World world;
  rendertest::LoadScene(world, kRedAhead);
  renderer->Resize(54, 96);
  renderer->Draw(world);
  auto px = renderer->ReadPixels();
  // Checked before the pixel read, which takes the new width of 54 to find its row.
  ASSERT_EQ(px.size(), 54u * 96u * 4u);
  EXPECT_TRUE(Near(PixelAt(px, 54, 27, 48), 255, 0, 0));
}

// Sets up a renderer and the shared scene for each overlay test. The screen size given to the
// input equals the frame, 100 by 100, so a quad's units are picture pixels unless a test changes
// it. Without a GL context the skip in SetUp keeps the test body from running, so Draw never meets
// a null renderer.
class OverlayDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer_ = engine::Renderer::CreateOffscreen(100, 100);
    if (!renderer_) GTEST_SKIP() << "no OpenGL 3.3 context can be made on this machine (EGL)";
    rendertest::LoadScene(world_, kRedAhead);
    world_.GetInput().SetScreenSize(100, 100);
  }
  std::vector<uint8_t> Draw() {
    renderer_->Draw(world_);
    return renderer_->ReadPixels();
  }
  engine::Overlay2D& Overlay() { return world_.GetSystem<engine::Overlay2D>(); }
  std::unique_ptr<engine::Renderer> renderer_;
  engine::World world_;
};

TEST_F(OverlayDraw, PlainQuadsCoverTheViewInListOrderFromTheBottomLeft) {
  engine::OverlayQuad back;
  back.min = {0, 0};
  back.max = {50, 50};
  back.color = {0, 1, 0, 1};
  engine::OverlayQuad front = back;
  front.min = {25, 0};
  front.color = {1, 1, 1, 0.5f};
  Overlay().quads = {back, front};
  auto px = Draw();
  // Bottom left in screen pixels is the bottom left of the picture (top row first).
  EXPECT_TRUE(Near(PixelAt(px, 100, 10, 90), 0, 255, 0)) << Show(PixelAt(px, 100, 10, 90));
  // Half-transparent white over green gives 128, 255, 128. In the opposite order the opaque green
  // would hide the white, so this pixel also proves the list order.
  EXPECT_TRUE(Near(PixelAt(px, 100, 40, 90), 128, 255, 128, 3)) << Show(PixelAt(px, 100, 40, 90));
  EXPECT_TRUE(Near(PixelAt(px, 100, 10, 10), 0, 0, 255));  // above the quads: sky
  // Column 50 has its centre at 50.5, just past the quads' right edge at 50.
  EXPECT_TRUE(Near(PixelAt(px, 100, 50, 50), 255, 0, 0));  // beside them: the 3D view
}

TEST_F(OverlayDraw, QuadsLaidOutForAnotherScreenSizeAreScaledToTheFrame) {
  world_.GetInput().SetScreenSize(200, 200);
  engine::OverlayQuad q;
  q.max = {100, 100};  // the bottom-left quarter of a 200×200 screen
  q.color = {0, 1, 0, 1};
  Overlay().quads = {q};
  auto px = Draw();
  // The frame is half the screen size, so the quad ends at 50 both ways. This pixel lies at (45.5,
  // 44.5), inside; the next one, at (55.5, 54.5), is outside, though an unscaled quad would cover
  // it.
  EXPECT_TRUE(Near(PixelAt(px, 100, 45, 55), 0, 255, 0));
  EXPECT_FALSE(Near(PixelAt(px, 100, 55, 45), 0, 255, 0));
}

TEST_F(OverlayDraw, GlyphsTakeTheirAlphaFromTheAtlasWithTheRequestedSampling) {
  // A 2×1 atlas: the left texel opaque, the right one clear.
  Overlay().atlas.width = 2;
  Overlay().atlas.height = 1;
  Overlay().atlas.alpha = {255, 0};
  Overlay().atlas.version = 1;
  Overlay().atlas.pointSampling = true;
  engine::OverlayQuad glyph;
  glyph.min = {0, 0};
  // Spread over the whole frame, each of the two texels is 50 pixels wide, with the border at x =
  // 50.
  glyph.max = {100, 100};
  glyph.textured = true;
  glyph.color = {1, 1, 1, 1};
  Overlay().quads = {glyph};
  auto px = Draw();
  EXPECT_TRUE(Near(PixelAt(px, 100, 45, 50), 255, 255, 255)) << Show(PixelAt(px, 100, 45, 50));
  EXPECT_TRUE(Near(PixelAt(px, 100, 55, 50), 255, 0, 0)) << Show(PixelAt(px, 100, 55, 50));
  // Filtered sampling blends the two texels near their border.
  Overlay().atlas.pointSampling = false;
  px = Draw();
  // The centre 52.5 is 0.55 of the way from the left texel's middle at 25 to the right one's at
  // 75. That leaves an alpha of about 0.45 and a green of about 115 over the red box.
  auto blended = PixelAt(px, 100, 52, 50);
  EXPECT_GT(blended.g, 40) << Show(blended);
  EXPECT_LT(blended.g, 215) << Show(blended);
  // New pixels in the atlas show once its version changes.
  Overlay().atlas.alpha = {0, 0};
  Overlay().atlas.version = 2;
  px = Draw();
  // This pixel lies beside the red box, so a glyph that is now clear shows the sky.
  EXPECT_TRUE(Near(PixelAt(px, 100, 20, 50), 0, 0, 255)) << Show(PixelAt(px, 100, 20, 50));
}

TEST_F(OverlayDraw, RadialFillFollowsTheSharedRule) {
  engine::OverlayQuad ring;
  ring.min = {0, 0};
  ring.max = {100, 100};
  ring.color = {0, 1, 0, 1};
  // 0.3 of a turn is 108 degrees, 18 past 3 o'clock.
  ring.radialFill = 0.3f;  // from 12 o'clock clockwise past 3 o'clock
  Overlay().quads = {ring};
  auto px = Draw();
  for (int y = 5; y < 100; y += 10) {
    for (int x = 5; x < 100; x += 10) {
      // Pixel centres in screen pixels from the bottom left.
      engine::Vec2 p{x + 0.5f, 100 - y - 0.5f};
      bool covered = engine::RadialFillCovers(ring, p);
      // Comparing the two answers checks both ways: green where the rule covers the pixel, and no
      // green where it doesn't.
      EXPECT_EQ(Near(PixelAt(px, 100, x, y), 0, 255, 0), covered) << x << "," << y;
    }
  }
}

// Every shape, hollow or not, turned or not: where the shared rule says a pixel is well inside
// the drawn colour shows, where it says well outside the 3D view shows through.
TEST_F(OverlayDraw, ShapesFollowTheSharedRule) {
  using engine::QuadShape;
  struct Case {
    QuadShape shape;
    float radius, line, angle;
  };
  // The radius matters to the rectangles only, a line of 0 means a filled shape, and angles are in
  // radians: 1.5708 is a quarter turn.
  const Case cases[] = {{QuadShape::Rect, 30, 0, 0},   {QuadShape::Rect, 20, 8, 0.6f},
                        {QuadShape::Ellipse, 0, 0, 0}, {QuadShape::Ellipse, 0, 10, 0},
                        {QuadShape::Heart, 0, 0, 0},   {QuadShape::Star, 0, 0, 0},
                        {QuadShape::Star, 0, 4, 0.3f}, {QuadShape::Triangle, 0, 0, 1.5708f}};
  for (const Case& c : cases) {
    engine::OverlayQuad q;
    q.min = {10, 20};
    q.max = {90, 80};
    q.color = {0, 1, 0, 1};
    q.shape = c.shape;
    q.cornerRadius = c.radius;
    q.lineWidth = c.line;
    q.angle = c.angle;
    // The middle of the quad, so a turned shape stays centred on it.
    q.pivot = {50, 50};
    Overlay().quads = {q};
    auto px = Draw();
    int inside = 0, outside = 0;
    for (int y = 0; y < 100; y += 3)
      for (int x = 0; x < 100; x += 3) {
        const float cover = engine::QuadShapeCoverage(q, {x + 0.5f, 100 - y - 0.5f});
        // Pixels with a coverage between 0.01 and 0.99 lie on the soft edge, where the colour is a
        // blend, and are left unchecked.
        if (cover > 0.99f) {
          ++inside;
          EXPECT_TRUE(Near(PixelAt(px, 100, x, y), 0, 255, 0))
              << int(c.shape) << " at " << x << "," << y << Show(PixelAt(px, 100, x, y));
        } else if (cover < 0.01f) {
          ++outside;
          EXPECT_FALSE(Near(PixelAt(px, 100, x, y), 0, 255, 0))
              << int(c.shape) << " at " << x << "," << y;
        }
      }
    // Guards the loop itself: a rule that gave 0 or 1 everywhere would otherwise leave one of the
    // two sides untested. There are 34 * 34 = 1156 samples for each shape.
    EXPECT_GT(inside, 20) << int(c.shape);
    EXPECT_GT(outside, 200) << int(c.shape);
  }
}

}  // namespace
