// What the UI hands the renderer: quads in drawing order, fills, and what hides them.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace {

using engine::OverlayQuad;
using engine::Vec2;

// Builds a scene with one image of 400x200 units in the middle of the canvas. At 1080x1920 the
// scale is 1, so it spans x 340..740 and y 860..1060. The argument is pasted in after a comma, so
// it must hold at least one JSON field and no trailing comma.
std::string ImageScene(const std::string& imageFields) {
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Timer", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]},
      {"type": "Image", )" +
         imageFields + "}]}]}]}";
}

// One fill amount with sample points on either side of its edge. The points have their origin at
// the lower left, so {0.75, 0.75} is in the upper-right quarter.
struct RadialCase {
  float fill;
  std::vector<Vec2> covered, uncovered;  // in the quad's 0..1 coordinates
};

class RadialFill : public ::testing::TestWithParam<RadialCase> {};

// Sweeps clockwise from 12 o'clock; a quarter is the upper-right quarter of the image, whatever
// its proportions.
TEST_P(RadialFill, CoversItsShareClockwiseFromTheTop) {
  const RadialCase& c = GetParam();
  uitest::UiWorld ui(
      1080, 1920,
      ImageScene(R"("imageType": "Filled", "fillMethod": "Radial360", "fillAmount": )" +
                 std::to_string(c.fill)));
  ui.Frame();
  ASSERT_EQ(ui.Quads().size(), 1u);
  const OverlayQuad& q = ui.Quads()[0];
  // A radial fill leaves the quad at its full size; which part of it shows is decided point by
  // point in RadialFillCovers.
  EXPECT_EQ(q.min, Vec2(340, 860));
  EXPECT_EQ(q.max, Vec2(740, 1060));
  int covered = 0;
  const int n = 200;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // Samples the centres of a 200x200 grid. The half step keeps them off the middle lines, with
      // neighbours at 0.4975 and 0.5025, so no sample sits on the edge of a quarter.
      const Vec2 p = q.min + (q.max - q.min) * Vec2((i + 0.5f) / n, (j + 0.5f) / n);
      covered += engine::RadialFillCovers(q, p);
    }
  // For a fill of 0.25 about 10000 of the 40000 samples must be covered, give or take 400.
  EXPECT_NEAR(covered / float(n * n), c.fill, 0.01);
  // The share alone would also fit a sweep that runs the other way or starts elsewhere; these
  // points fix the start and the direction.
  for (Vec2 at : c.covered) EXPECT_TRUE(engine::RadialFillCovers(q, q.min + (q.max - q.min) * at));
  for (Vec2 at : c.uncovered)
    EXPECT_FALSE(engine::RadialFillCovers(q, q.min + (q.max - q.min) * at));
}

// Each step adds the next quarter clockwise: {0.75, 0.25} is uncovered at 0.25 and covered at 0.5.
// {0.45, 0.95}, just left of the top, comes last and is still bare at 0.75.
INSTANTIATE_TEST_SUITE_P(
    Table, RadialFill,
    ::testing::Values(RadialCase{0.25f,
                                 {{0.75f, 0.75f}, {0.55f, 0.95f}},
                                 {{0.75f, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.75f}}},
                      RadialCase{0.5f, {{0.75f, 0.25f}}, {{0.25f, 0.25f}, {0.25f, 0.75f}}},
                      RadialCase{0.75f, {{0.25f, 0.25f}}, {{0.25f, 0.75f}, {0.45f, 0.95f}}},
                      RadialCase{1.0f, {{0.45f, 0.95f}, {0.25f, 0.75f}}, {}}));

TEST(LinearFill, CutsTheRectFromTheStartEdge) {
  struct Case {
    const char* method;
    Vec2 max;
  };
  // A fill of 0.3 keeps 120 of the 400 px in width, or 60 of the 200 px in height, measured from
  // the left or the bottom edge.
  for (Case c : {Case{"Horizontal", {340 + 120, 1060}}, Case{"Vertical", {740, 860 + 60}}}) {
    uitest::UiWorld ui(1080, 1920,
                       ImageScene(R"("imageType": "Filled", "fillAmount": 0.3, "fillMethod": ")" +
                                  std::string(c.method) + "\""));
    ui.Frame();
    ASSERT_EQ(ui.Quads().size(), 1u) << c.method;
    EXPECT_EQ(ui.Quads()[0].min, Vec2(340, 860)) << c.method;
    EXPECT_NEAR(ui.Quads()[0].max.x, c.max.x, 1e-3) << c.method;
    EXPECT_NEAR(ui.Quads()[0].max.y, c.max.y, 1e-3) << c.method;
    // The cut is already in the rect, so the radial share stays at 1, the value for a whole quad.
    EXPECT_EQ(ui.Quads()[0].radialFill, 1) << c.method;
  }
}

TEST(Fill, EmptyDrawsNothingAndSimpleIgnoresTheAmount) {
  uitest::UiWorld empty(1080, 1920, ImageScene(R"("imageType": "Filled", "fillAmount": 0)"));
  empty.Frame();
  EXPECT_TRUE(empty.Quads().empty());
  // No imageType is given here, so the image is not a filled one and keeps its whole rect despite
  // the 0.1.
  uitest::UiWorld simple(1080, 1920, ImageScene(R"("fillAmount": 0.1)"));
  simple.Frame();
  ASSERT_EQ(simple.Quads().size(), 1u);
  EXPECT_EQ(simple.Quads()[0].radialFill, 1);
  EXPECT_EQ(simple.Quads()[0].max, Vec2(740, 1060));
}

// Two canvases, the later-drawn one first in the file; colours tell the quads apart.
constexpr const char* kPanels = R"({"objects": [
  {"name": "Popup", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
    {"name": "Box", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [0, 0, 1]}]}]},
  {"name": "Main", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [1, 0, 0]}],
     "children": [
       {"name": "Icon", "components": [{"type": "RectTransform"},
                                       {"type": "Image", "color": [0, 1, 0]}]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"},
                                                       {"type": "Image", "color": [1, 1, 0]}]}]}]})";

// Keeps the order of the quads, which is the drawing order the tests compare.
std::vector<engine::Color> Colours(uitest::UiWorld& ui) {
  std::vector<engine::Color> out;
  for (auto& q : ui.Quads()) out.push_back(q.color);
  return out;
}

TEST(Overlay, DrawsCanvasesBySortOrderEachParentBeforeItsChildren) {
  uitest::UiWorld ui(540, 960, kPanels);
  ui.Frame();
  const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, yellow{1, 1, 0, 1};
  // Main's panel and its child icon come before Popup, whose sort order of 5 outweighs its earlier
  // place in the file.
  EXPECT_EQ(Colours(ui), (std::vector<engine::Color>{red, green, blue}));

  ui.Find("Main/Panel").SetActive(false);  // hides its subtree
  ui.Find("Main/Hidden").SetActive(true);
  ui.Frame();
  EXPECT_EQ(Colours(ui), (std::vector<engine::Color>{yellow, blue}));

  ui.Find("Popup").GetComponent<engine::Canvas>()->sortOrder = -1;
  // The object itself stays active; switching off its Image is enough to drop the yellow quad.
  // Panel is still inactive, so blue is all that is left.
  ui.Find("Main/Hidden").GetComponent<engine::Image>()->SetEnabled(false);
  ui.Frame();
  EXPECT_EQ(Colours(ui), (std::vector<engine::Color>{blue}));
}

TEST(Overlay, FollowsTheScreenSizeEachFrame) {
  uitest::UiWorld ui(540, 960, ImageScene("\"color\": [1, 1, 1]"));
  ui.Frame();
  // At half scale the image is 200x100 px around (270, 480), which puts its upper corner at (370,
  // 530). Doubling the screen doubles both numbers without reloading the scene.
  EXPECT_EQ(ui.Quads().at(0).max, Vec2(370, 530));
  ui.world.GetInput().SetScreenSize(1080, 1920);
  ui.Frame();
  EXPECT_EQ(ui.Quads().at(0).max, Vec2(740, 1060));
}

}  // namespace
