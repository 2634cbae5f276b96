// The shapes UI images are cut to: which pixels each covers, how the image's fields reach the
// overlay, and a turned control taking exactly the presses on its turned rect.
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "engine/render/Overlay2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"

namespace {

using engine::OverlayQuad;
using engine::QuadShape;
using engine::Vec2;

OverlayQuad Quad(QuadShape shape, Vec2 size = {100, 100}) {
  OverlayQuad q;
  q.max = size;
  q.shape = shape;
  return q;
}

struct CoverCase {
  const char* name;
  OverlayQuad quad;
  std::vector<Vec2> covered, uncovered;  // pixel points
};

class Coverage : public ::testing::TestWithParam<CoverCase> {};

TEST_P(Coverage, CoversItsShapeAndNothingBeyond) {
  const CoverCase& c = GetParam();
  for (Vec2 p : c.covered)
    EXPECT_GT(engine::QuadShapeCoverage(c.quad, p), 0.99f) << c.name << " " << p.x << "," << p.y;
  for (Vec2 p : c.uncovered)
    EXPECT_LT(engine::QuadShapeCoverage(c.quad, p), 0.01f) << c.name << " " << p.x << "," << p.y;
}

OverlayQuad Rounded(float r, float line = 0) {
  OverlayQuad q = Quad(QuadShape::Rect, {200, 100});
  q.cornerRadius = r;
  q.lineWidth = line;
  return q;
}

OverlayQuad Hollow(QuadShape shape, float line) {
  OverlayQuad q = Quad(shape);
  q.lineWidth = line;
  return q;
}

OverlayQuad Turned(QuadShape shape, float angle) {
  OverlayQuad q = Quad(shape, {40, 100});
  q.angle = angle;
  q.pivot = {20, 50};
  return q;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Coverage,
    ::testing::Values(
        // A corner of radius 30 cuts the corner pixel but keeps the edges' middles.
        CoverCase{"Rounded",
                  Rounded(30),
                  {{100, 50}, {1, 50}, {100, 99}, {30, 2}, {12, 12}},
                  {{1, 1}, {199, 99}, {3, 97}, {201, 50}}},
        // A radius beyond half the shorter side makes a capsule, not a bulge.
        CoverCase{"Capsule", Rounded(500), {{100, 50}, {50, 99}, {2, 50}}, {{8, 8}, {5, 92}}},
        CoverCase{
            "HollowRect", Rounded(0, 10), {{5, 50}, {100, 95}, {195, 5}}, {{100, 50}, {15, 50}}},
        CoverCase{"Disc",
                  Quad(QuadShape::Ellipse),
                  {{50, 50}, {50, 97}, {3, 50}},
                  {{5, 5}, {95, 95}, {88, 88}}},
        CoverCase{"Ellipse",
                  Quad(QuadShape::Ellipse, {200, 100}),
                  {{100, 50}, {197, 50}, {100, 3}},
                  {{190, 90}, {10, 10}, {100, 101}}},
        CoverCase{"Ring",
                  Hollow(QuadShape::Ellipse, 10),
                  {{50, 95}, {5, 50}, {95, 50}},
                  {{50, 50}, {50, 80}, {5, 5}}},
        // The lobes on top, the notch between them, the tip at the bottom middle.
        CoverCase{"Heart",
                  Quad(QuadShape::Heart),
                  {{28, 75}, {72, 75}, {50, 40}, {50, 8}},
                  {{50, 97}, {4, 10}, {96, 10}, {50, -2}}},
        // Five points, one straight up; between two arms is empty.
        CoverCase{"Star",
                  Quad(QuadShape::Star),
                  {{50, 50}, {50, 90}, {10, 61}, {90, 61}},
                  {{50, 2}, {20, 90}, {80, 90}, {3, 3}}},
        CoverCase{"HollowStar", Hollow(QuadShape::Star, 3), {{50, 93}}, {{50, 50}, {20, 90}}},
        CoverCase{"Triangle",
                  Quad(QuadShape::Triangle),
                  {{50, 95}, {50, 50}, {3, 2}, {97, 2}},
                  {{10, 90}, {90, 90}, {50, 101}}},
        // Turned a quarter counter-clockwise about its centre, an upright 40x100 triangle
        // lies on its side: apex at x = -30, base along x = 70 from y = 30 to 70.
        CoverCase{"TurnedTriangle",
                  Turned(QuadShape::Triangle, 1.5707963f),
                  {{-20, 50}, {30, 50}, {65, 35}, {65, 65}},
                  {{20, 90}, {-40, 50}, {75, 50}, {30, 75}}}),
    [](const auto& info) { return std::string(info.param.name); });

// On a 540x960 screen (scale 0.5 of the 1080x1920 reference): a button 400x100 units turned
// a quarter counter-clockwise about its centre, with a child image, and a plain image.
constexpr const char* kTurned = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "rotation": [0, 0, 90], "components": [
      {"type": "RectTransform", "sizeDelta": [400, 100]},
      {"type": "Image", "color": [1, 0, 0, 1], "shape": "Rect", "cornerRadius": 20, "lineWidth": 6},
      {"type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1]}],
     "children": [
      {"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [40, 40]},
        {"type": "Image", "shape": "Heart"}]}]}]}]})";

TEST(TurnedImage, ReachesTheOverlayUnturnedWithItsTurnShapeAndScaledLengths) {
  uitest::UiWorld ui(540, 960, kTurned);
  ui.Frame();
  ASSERT_EQ(ui.Quads().size(), 2u);
  const OverlayQuad& bar = ui.Quads()[0];
  EXPECT_EQ(bar.min, Vec2(170, 455));
  EXPECT_EQ(bar.max, Vec2(370, 505));
  EXPECT_NEAR(bar.angle, 1.5707963f, 1e-5);
  EXPECT_EQ(bar.pivot, Vec2(270, 480));
  EXPECT_EQ(bar.shape, QuadShape::Rect);
  EXPECT_FLOAT_EQ(bar.cornerRadius, 10);
  EXPECT_FLOAT_EQ(bar.lineWidth, 3);
  // The child turns with its parent, about the parent's pivot (here its own centre too).
  const OverlayQuad& icon = ui.Quads()[1];
  EXPECT_EQ(icon.shape, QuadShape::Heart);
  EXPECT_NEAR(icon.angle, 1.5707963f, 1e-5);
  EXPECT_NEAR(icon.pivot.x, 270, 1e-3);
  EXPECT_NEAR(icon.pivot.y, 480, 1e-3);
  // The screen rect of the turned bar is its turned bounds: tall and narrow.
  const engine::UiRect r = engine::ScreenRectOf(ui.Find("Canvas/Bar"));
  EXPECT_NEAR(r.Width(), 50, 1e-3);
  EXPECT_NEAR(r.Height(), 200, 1e-3);
}

TEST(TurnedImage, AButtonTintsTheImagesOfItsChildrenToo) {
  uitest::UiWorld ui(540, 960, kTurned, "0 down 270 560\n");
  ui.Frame();
  EXPECT_TRUE(ui.Find("Canvas/Bar").GetComponent<engine::Button>()->Pressed());
  ASSERT_EQ(ui.Quads().size(), 2u);
  EXPECT_EQ(ui.Quads()[0].color, engine::Color(0.5f, 0, 0, 1));
  EXPECT_EQ(ui.Quads()[1].color, engine::Color(0.5f, 0.5f, 0.5f, 1));
}

TEST(TurnedControl, TakesPressesOnItsTurnedRectOnly) {
  // Turned upright, the bar covers x 245..295 and y 380..580.
  for (auto [point, hit] : {std::pair{Vec2(270, 570), true},
                            {Vec2(250, 400), true},
                            {Vec2(350, 480), false},
                            {Vec2(200, 470), false}}) {
    uitest::UiWorld ui(540, 960, kTurned);
    engine::UiControl* c = engine::HitTestUi(ui.world, point);
    EXPECT_EQ(c != nullptr, hit) << point.x << "," << point.y;
  }
  // A release beside the turned rect, though inside the unturned one, is no click.
  uitest::UiWorld ui(540, 960, R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Bar", "rotation": [0, 0, 90], "components": [
        {"type": "RectTransform", "sizeDelta": [400, 100]}, {"type": "Button", "onClick": [
          {"target": "Probe", "component": "UiProbe", "method": "Poke"}]}]}]},
    {"name": "Probe", "components": [{"type": "UiProbe"}]}]})",
                     "0 down 270 560\n1 move 350 480\n2 up\n4 down 270 560\n5 up\n");
  for (int i = 0; i < 7; ++i) ui.Frame();
  EXPECT_EQ(ui.Find("Probe").GetComponent<uitest::UiProbe>()->pokes, 1);
}

}  // namespace
