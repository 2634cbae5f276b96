// Canvas scaling and rect anchoring on different screens.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace {

using engine::UiRect;
using engine::Vec2;

struct AnchorCase {
  const char* name;
  Vec2 screen;
  const char* rect;  // the RectTransform's fields as scene text
  float objectScale;
  UiRect expected;  // pixels
};

class Anchors : public ::testing::TestWithParam<AnchorCase> {};

// Portrait reference 1080x1920, matched by width: a 540-wide screen halves everything.
TEST_P(Anchors, PlaceTheRectOnTheScreen) {
  const AnchorCase& c = GetParam();
  const std::string scene = R"({"objects": [{"name": "Canvas",
      "components": [{"type": "Canvas"}],
      "children": [{"name": "Parent", "scale": )" +
                            std::to_string(c.objectScale) + R"(,
        "components": [{"type": "RectTransform", "sizeDelta": [400, 400],
                        "anchoredPosition": [100, 0]}],
        "children": [{"name": "Target", "components": [{"type": "RectTransform", )" +
                            c.rect + R"(}]}]},
        {"name": "Top", "components": [{"type": "RectTransform", )" +
                            c.rect + R"(}]}]}]})";
  uitest::UiWorld ui(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y), scene);
  const bool nested = std::string(c.name).find("Nested") != std::string::npos;
  const UiRect r = ui.Find(nested ? "Canvas/Parent/Target" : "Canvas/Top")
                       .GetComponent<engine::RectTransform>()
                       ->ScreenRect();
  EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3);
  EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3);
  EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-3);
  EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-3);
}

constexpr const char* kStretchedWithMargin =
    R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40])";
constexpr const char* kTopRightCorner =
    R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [200, 100],
       "anchoredPosition": [-10, -10])";
constexpr const char* kLowerLeftOfParent =
    R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 50])";

INSTANTIATE_TEST_SUITE_P(
    Table, Anchors,
    ::testing::Values(
        // 20 units of margin all round: 10 px on the half-size screen.
        AnchorCase{"StretchedSmall", {540, 960}, kStretchedWithMargin, 1, {{10, 10}, {530, 950}}},
        // A taller screen at the reference width: the stretch follows the height.
        AnchorCase{
            "StretchedTall", {1080, 2400}, kStretchedWithMargin, 1, {{20, 20}, {1060, 2380}}},
        AnchorCase{"CornerSmall", {540, 960}, kTopRightCorner, 1, {{435, 905}, {535, 955}}},
        AnchorCase{"CornerTall", {1080, 2400}, kTopRightCorner, 1, {{870, 2290}, {1070, 2390}}},
        // Parent 400x400 centred 100 units right of the middle: (440..840, 760..1160).
        AnchorCase{"NestedSmall", {540, 960}, kLowerLeftOfParent, 1, {{220, 380}, {270, 405}}},
        // The parent's own scale 2 scales it about its pivot, and its children with it.
        AnchorCase{"NestedScaled", {540, 960}, kLowerLeftOfParent, 2, {{120, 280}, {220, 330}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasScale, BlendsWidthAndHeightRatiosLogarithmically) {
  engine::World world;
  engine::Object* o = world.CreateObject("Canvas");
  auto* canvas = o->AddComponent<engine::Canvas>();
  EXPECT_FLOAT_EQ(canvas->ScaleFactor({540, 960}), 0.5f);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor({540, 1920}), 0.5f);  // width only by default
  canvas->matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(canvas->ScaleFactor({540, 1920}), 1.0f);
  // Twice the reference width and half its height balance out half way.
  canvas->matchWidthOrHeight = 0.5f;
  EXPECT_FLOAT_EQ(canvas->ScaleFactor({2160, 960}), 1.0f);
  EXPECT_NEAR(canvas->ScaleFactor({1080, 960}), 0.70710678f, 1e-6);
  // A degenerate screen or reference leaves the UI unscaled rather than at infinity.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor({0, 0}), 1.0f);
  canvas->referenceResolution = {0, 1920};
  EXPECT_FLOAT_EQ(canvas->ScaleFactor({540, 960}), 1.0f);
}

TEST(RectTransformOutsideCanvas, HasAnEmptyRect) {
  engine::World world;
  engine::Object* o = world.CreateObject("Loose");
  auto* rt = o->AddComponent<engine::RectTransform>();
  const UiRect r = rt->ScreenRect();
  EXPECT_EQ(r.Size(), Vec2(0, 0));
}

}  // namespace

namespace {

std::vector<std::string> CanvasNames(uitest::UiWorld& ui) {
  std::vector<std::string> names;
  for (const engine::UiNode& n : engine::CollectUi(ui.world, {540, 960}))
    if (n.canvas && n.object == &n.canvas->Owner()) names.push_back(n.object->Name());
  return names;
}

// The canvases are remembered between frames; what joins, leaves, hides or moves in the scene
// must show in the very next layout, and canvases of one sort order keep their scene order.
TEST(CanvasList, FollowsCanvasesThatComeGoHideAndMove) {
  uitest::UiWorld ui(540, 960, R"({"objects": [
      {"name": "A", "components": [{"type": "Canvas"}]},
      {"name": "Holder", "children": [{"name": "B", "components": [{"type": "Canvas"}]}]},
      {"name": "Template", "active": false, "components": [{"type": "Canvas"}]}]})");
  EXPECT_EQ(CanvasNames(ui), (std::vector<std::string>{"A", "B"}));

  engine::Object* copy = ui.world.Instantiate(ui.Find("Template"), nullptr);
  copy->SetActive(true);
  EXPECT_EQ(CanvasNames(ui), (std::vector<std::string>{"A", "B", copy->Name()}));

  ui.Find("Holder/B").SetActive(false);
  EXPECT_EQ(CanvasNames(ui), (std::vector<std::string>{"A", copy->Name()}));
  ui.Find("Holder/B").SetActive(true);

  // A moved in behind B: same sort order, so now drawn after it.
  ui.Find("A").SetParent(&ui.Find("Holder"));
  EXPECT_EQ(CanvasNames(ui), (std::vector<std::string>{"B", "A", copy->Name()}));

  ui.world.Destroy(&ui.Find("Holder/A"));
  ui.Frame();
  EXPECT_EQ(CanvasNames(ui), (std::vector<std::string>{"B", copy->Name()}));
}

}  // namespace
