// Sliders and scroll bars: values set by dragging, rounding, steps, and the parts that follow.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"

namespace {

// On 540x960 the control spans x 20..520 (500 px) and y 455..505.
std::string SliderScene(const std::string& sliderFields, const std::string& children = "[]") {
  // sliderFields is a whole JSON object, the control's second component, placed after a comma, so
  // it cannot be empty; children is a whole JSON array. The Game object carries the UiProbe that
  // onValueChanged can call.
  return R"({"objects": [
    {"name": "Game", "components": [{"type": "UiProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Control", "components": [
        {"type": "RectTransform", "sizeDelta": [1000, 100]}, )" +
         sliderFields + R"(], "children": )" + children + "}]}]}";
}

// A bare field without braces: the caller puts it last in the slider's object and adds the closing
// brace.
constexpr const char* kNotify =
    R"("onValueChanged": [{"target": "Game", "component": "UiProbe", "method": "Poke"}])";

// The scene must have a Slider on Canvas/Control, as the pointer is dereferenced here; the scroll
// bar tests fetch their own component.
engine::Slider& SliderOf(uitest::UiWorld& ui) {
  return *ui.Find("Canvas/Control").GetComponent<engine::Slider>();
}

TEST(Slider, DragInWholeNumberModeRounds) {
  uitest::UiWorld ui(540, 960,
                     SliderScene(R"({"type": "Slider", "maxValue": 10, "wholeNumbers": true, )" +
                                 std::string(kNotify) + "}"),
                     "0 down 150 480\n1 move 390 480\n2 move 391 480\n3 up\n");
  engine::Slider& slider = SliderOf(ui);
  ui.Frame();  // 2.6 of 10
  EXPECT_EQ(slider.value, 3);
  ui.Frame();  // 7.4
  EXPECT_EQ(slider.value, 7);
  ui.Frame();  // 7.42: still 7, no change to report
  ui.Frame();
  auto* probe = ui.Find("Game").GetComponent<uitest::UiProbe>();
  EXPECT_EQ(probe->pokes, 2);
  // The slider took the press, so game code reading PointerWentDown sees none in the four frames.
  EXPECT_EQ(probe->sawDown, (std::vector<bool>{false, false, false, false}));
}

// Starting from 0, each step is compared after clamping and rounding: 2.2 becomes the 2 already
// held and stays quiet, while 11 becomes 10 and -3 becomes 0, both reported. No frame runs, so the
// notifications happen inside SetValue.
TEST(Slider, SetValueClampsRoundsAndReportsOnlyChanges) {
  uitest::UiWorld ui(540, 960,
                     SliderScene(R"({"type": "Slider", "maxValue": 10, "wholeNumbers": true, )" +
                                 std::string(kNotify) + "}"));
  engine::Slider& slider = SliderOf(ui);
  auto* probe = ui.Find("Game").GetComponent<uitest::UiProbe>();
  struct Step {
    float set, value;
    int pokes;
  };
  for (Step s :
       {Step{2.4f, 2, 1}, Step{2.2f, 2, 1}, Step{2.6f, 3, 2}, Step{11, 10, 3}, Step{-3, 0, 4}}) {
    slider.SetValue(s.set);
    EXPECT_EQ(slider.value, s.value) << "set " << s.set;
    EXPECT_EQ(probe->pokes, s.pokes) << "set " << s.set;
  }
  // Stores the value but leaves the count at the 4 of the last step.
  slider.SetValueWithoutNotify(5);
  EXPECT_EQ(slider.value, 5);
  EXPECT_EQ(probe->pokes, 4);
}

// Slide area, fill and handle as a slider is usually built.
constexpr const char* kParts = R"([{"name": "Area", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
    "children": [
      {"name": "Fill", "components": [{"type": "RectTransform", "sizeDelta": [0, 0]}]},
      {"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [60, 0]}]}]}])";
constexpr const char* kPartsSlider = R"({"type": "Slider", "maxValue": 10, "value": 2,
    "fillRect": "Canvas/Control/Area/Fill", "handleRect": "Canvas/Control/Area/Handle"})";

TEST(Slider, HandleTakenOffCentreKeepsItsPlaceUnderTheFinger) {
  // The handle sits at 0.2 (x 120, 30 px wide); it is taken 10 px right of its centre.
  uitest::UiWorld ui(540, 960, SliderScene(kPartsSlider, kParts),
                     "1 down 130 480\n2 move 180 480\n3 up\n");
  engine::Slider& slider = SliderOf(ui);
  // No input yet: the handle's place comes from the value alone, 20 + 0.2 * 500 = 120.
  ui.Frame();
  EXPECT_NEAR(ui.Find("Canvas/Control/Area/Handle")
                  .GetComponent<engine::RectTransform>()
                  ->ScreenRect()
                  .Center()
                  .x,
              120, 1e-3);
  ui.Frame();
  EXPECT_NEAR(slider.value, 2, 1e-4);
  // The 10 px between finger and centre are kept: at x 180 the centre is 170, so (170 - 20) / 500
  // * 10 = 3. Without that, the press alone would have given 2.2.
  ui.Frame();
  EXPECT_NEAR(slider.value, 3, 1e-4);
  auto* fill = ui.Find("Canvas/Control/Area/Fill").GetComponent<engine::RectTransform>();
  auto* handle = ui.Find("Canvas/Control/Area/Handle").GetComponent<engine::RectTransform>();
  EXPECT_NEAR(fill->anchorMin.x, 0, 1e-6);
  EXPECT_NEAR(fill->anchorMax.x, 0.3f, 1e-5);
  EXPECT_NEAR(handle->anchorMin.x, 0.3f, 1e-5);
  EXPECT_NEAR(fill->ScreenRect().max.x, 170, 1e-3);
}

// The handle spans x 105..135, so a press at 400 misses it and no offset is kept: (400 - 20) / 500
// * 10 = 7.6.
TEST(Slider, PressBesideTheHandleMovesItThere) {
  uitest::UiWorld ui(540, 960, SliderScene(kPartsSlider, kParts), "1 down 400 480\n2 up\n");
  ui.Frame();
  ui.Frame();
  EXPECT_NEAR(SliderOf(ui).value, 7.6f, 1e-4);
}

TEST(Slider, NotInteractableIgnoresThePointer) {
  uitest::UiWorld ui(540, 960,
                     SliderScene(R"({"type": "Slider", "maxValue": 10, "interactable": false})"),
                     "0 down 150 480\n1 up\n");
  ui.Frame();
  EXPECT_EQ(SliderOf(ui).value, 0);
  // A disabled slider does not take the press, so the game still sees it, unlike in the drag test.
  EXPECT_TRUE(ui.world.GetInput().PointerWentDown());
}

struct DirectionCase {
  const char* direction;
  engine::Vec2 point;
  float value;
};

// Each point lies 100 px from the left or lower edge of a 500 px side, which is 0.2 of the way, or
// 2 of 10; the reversed directions count from the other edge and give 8.
class SliderDirection : public ::testing::TestWithParam<DirectionCase> {};

// A square slider, 500x500 px: x 20..520, y 230..730.
TEST_P(SliderDirection, ValueRunsFromTheStartEdge) {
  const auto& c = GetParam();
  const std::string scene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"name": "Control", "components": [
      {"type": "RectTransform", "sizeDelta": [1000, 1000]},
      {"type": "Slider", "maxValue": 10, "direction": ")" +
                            std::string(c.direction) + R"("}]}]}]})";
  uitest::UiWorld ui(
      540, 960, scene,
      "0 down " + std::to_string(c.point.x) + " " + std::to_string(c.point.y) + "\n1 up\n");
  ui.Frame();
  EXPECT_NEAR(SliderOf(ui).value, c.value, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Table, SliderDirection,
                         ::testing::Values(DirectionCase{"LeftToRight", {120, 480}, 2},
                                           DirectionCase{"RightToLeft", {120, 480}, 8},
                                           DirectionCase{"BottomToTop", {270, 330}, 2},
                                           DirectionCase{"TopToBottom", {270, 330}, 8}),
                         [](const auto& info) { return std::string(info.param.direction); });

// A bar with five stops (0, .25, .5, .75, 1) and a handle a fifth of its length.
constexpr const char* kBar = R"({"type": "Scrollbar", "size": 0.2, "numberOfSteps": 5,
    "handleRect": "Canvas/Control/Handle", "onValueChanged": [
      {"target": "Game", "component": "UiProbe", "method": "Poke"}]})";
// No size of its own, so the handle's extent comes wholly from the anchors the bar sets.
constexpr const char* kBarHandle =
    R"([{"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [0, 0]}]}])";

TEST(Scrollbar, SnapsToItsStepsAndMovesItsHandle) {
  // 0.62 along: beside the handle (0..0.2), so the handle centres there: 0.65, snapped to 0.75.
  // Then taken at its centre (0.7) and dragged to 0.3: 0.25.
  uitest::UiWorld ui(540, 960, SliderScene(kBar, kBarHandle),
                     "1 down 330 480\n2 up\n3 down 370 480\n4 move 170 480\n5 up\n");
  auto& bar = *ui.Find("Canvas/Control").GetComponent<engine::Scrollbar>();
  auto* handle = ui.Find("Canvas/Control/Handle").GetComponent<engine::RectTransform>();
  ui.Frame();
  EXPECT_NEAR(handle->anchorMax.x, 0.2f, 1e-6);
  ui.Frame();
  EXPECT_FLOAT_EQ(bar.value, 0.75f);
  // A handle of 0.2 leaves 0.8 to travel, so its lower anchor is 0.75 * 0.8 = 0.6. Likewise the
  // press gave (0.62 - 0.1) / 0.8 = 0.65 before snapping.
  EXPECT_NEAR(handle->anchorMin.x, 0.6f, 1e-6);
  EXPECT_NEAR(handle->anchorMax.x, 0.8f, 1e-6);
  // Frames 2 to 4: release, press on the handle's centre, drag. That press changes nothing, hence
  // two notifications in all.
  for (int i = 0; i < 3; ++i) ui.Frame();
  EXPECT_FLOAT_EQ(bar.value, 0.25f);
  EXPECT_EQ(ui.Find("Game").GetComponent<uitest::UiProbe>()->pokes, 2);
}

TEST(Scrollbar, SetValueClampsToTheBar) {
  uitest::UiWorld ui(540, 960, SliderScene(kBar, kBarHandle));
  auto& bar = *ui.Find("Canvas/Control").GetComponent<engine::Scrollbar>();
  bar.SetValue(1.7f);
  EXPECT_EQ(bar.value, 1);
  // Zero steps turns snapping off; with five, 0.33 would have become 0.25.
  bar.numberOfSteps = 0;
  bar.SetValue(0.33f);
  EXPECT_FLOAT_EQ(bar.value, 0.33f);
}

}  // namespace
