// The pointer goes to the topmost interactive control; presses on controls are kept from the
// game; a button clicks on release over itself.
#include <gtest/gtest.h>

#include <functional>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace {

using engine::Vec2;

// On a 540x960 screen (scale 0.5): Back fills the screen; Front is 400x400 px in the middle
// with Inner (100x100 px) at its centre; Overlay, on a canvas of higher sort order that comes
// first in the file, covers the lower-left 100x100 px.
constexpr const char* kStack = R"({"objects": [
  {"name": "Top", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
    {"name": "Overlay", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "sizeDelta": [200, 200]},
      {"type": "Button"}]}]},
  {"name": "Main", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Front", "components": [
      {"type": "RectTransform", "sizeDelta": [800, 800]}, {"type": "Button"}],
     "children": [
      {"name": "Inner", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Button"}]}]},
    {"name": "Label", "components": [
      {"type": "RectTransform", "sizeDelta": [1080, 100]}, {"type": "Image"}]}]}]})";

struct HitCase {
  const char* name;
  std::function<void(uitest::UiWorld&)> change;
  Vec2 point;
  const char* expected;  // object path, or "" for none
};

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, PicksTheTopmostInteractiveControl) {
  uitest::UiWorld ui(540, 960, kStack);
  if (GetParam().change) GetParam().change(ui);
  engine::UiControl* hit = engine::HitTestUi(ui.world, GetParam().point);
  EXPECT_EQ(hit ? hit->Owner().Path() : std::string(), GetParam().expected);
}

void Disable(uitest::UiWorld& ui, const char* path) {
  ui.Find(path).GetComponent<engine::Button>()->interactable = false;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HitTest,
    ::testing::Values(
        HitCase{"ChildOverParent", nullptr, {270, 480}, "Main/Front/Inner"},
        HitCase{"LaterSiblingOverEarlier", nullptr, {120, 330}, "Main/Front"},
        HitCase{"Background", nullptr, {500, 900}, "Main/Back"},
        HitCase{"HigherSortOrderWins", nullptr, {50, 50}, "Top/Overlay"},
        // A plain image is no control: Label over Front's middle band does not block it.
        HitCase{"ImagesDoNotBlock", nullptr, {100, 480}, "Main/Front"},
        HitCase{"NotInteractableIsPassedOver",
                [](uitest::UiWorld& ui) { Disable(ui, "Main/Front/Inner"); },
                {270, 480},
                "Main/Front"},
        HitCase{"InactiveSubtreeIsPassedOver",
                [](uitest::UiWorld& ui) { ui.Find("Main/Front").SetActive(false); },
                {270, 480},
                "Main/Back"},
        HitCase{"DisabledComponentIsPassedOver",
                [](uitest::UiWorld& ui) {
                  ui.Find("Main/Front/Inner").GetComponent<engine::Button>()->SetEnabled(false);
                },
                {270, 480},
                "Main/Front"},
        HitCase{"InactiveCanvas",
                [](uitest::UiWorld& ui) { ui.Find("Top").SetActive(false); },
                {50, 50},
                "Main/Back"},
        HitCase{"OffScreen", nullptr, {-5, 480}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The title screen: a Play button wired to the game's probe, as a scene file wires it.
// 540x960 screen: Play spans x 170..370, y 430..530.
constexpr const char* kTitle = R"({"objects": [
  {"name": "Game", "components": [{"type": "UiProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 200]},
      {"type": "Image", "color": "#3080ff"},
      {"type": "Button",
       "onClick": [{"target": "Game", "component": "UiProbe", "method": "Poke"}]}]}]}]})";

struct Seen {
  std::vector<bool> down, up, selected;
};

Seen RunTitle(const std::string& input, int frames, int* pokes) {
  uitest::UiWorld ui(540, 960, kTitle, input);
  for (int i = 0; i < frames; ++i) ui.Frame();
  auto* probe = ui.Find("Game").GetComponent<uitest::UiProbe>();
  *pokes = probe->pokes;
  return {probe->sawDown, probe->sawUp, probe->uiSelected};
}

TEST(ButtonTap, CallsTheWiredMethodAndIsNotSeenByTheGame) {
  int pokes = 0;
  const Seen seen = RunTitle("0 down 270 480\n2 up\n", 4, &pokes);
  EXPECT_EQ(pokes, 1);
  EXPECT_EQ(seen.down, (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(seen.up, (std::vector<bool>{false, false, false, false}));
  // Selected in the frame it went down and while held; free again from the release on.
  EXPECT_EQ(seen.selected, (std::vector<bool>{true, true, false, false}));
}

TEST(ButtonTap, ClickIsOnReleaseNotOnPress) {
  uitest::UiWorld ui(540, 960, kTitle, "0 down 270 480\n3 up\n");
  auto* probe = ui.Find("Game").GetComponent<uitest::UiProbe>();
  for (int i = 0; i < 3; ++i) ui.Frame();
  EXPECT_EQ(probe->pokes, 0);
  ui.Frame();
  EXPECT_EQ(probe->pokes, 1);
}

TEST(ButtonTap, PressAndReleaseInOneFrameStillClicks) {
  int pokes = 0;
  const Seen seen = RunTitle("0 down 270 480\n0 up\n", 2, &pokes);
  EXPECT_EQ(pokes, 1);
  EXPECT_EQ(seen.down, (std::vector<bool>{false, false}));
  EXPECT_EQ(seen.selected, (std::vector<bool>{true, false}));
}

TEST(ButtonTap, ReleasedAwayFromTheButtonDoesNotClick) {
  int pokes = 0;
  const Seen seen = RunTitle("0 down 270 480\n1 move 270 800\n2 up\n", 3, &pokes);
  EXPECT_EQ(pokes, 0);
  // Still the UI's press: the game does not see it begin or end elsewhere.
  EXPECT_EQ(seen.down, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(seen.up, (std::vector<bool>{false, false, false}));
}

TEST(ButtonTap, TapBesideTheButtonGoesToTheGame) {
  int pokes = 0;
  const Seen seen = RunTitle("0 down 270 200\n1 up\n", 2, &pokes);
  EXPECT_EQ(pokes, 0);
  EXPECT_EQ(seen.down, (std::vector<bool>{true, false}));
  EXPECT_EQ(seen.up, (std::vector<bool>{false, true}));
  EXPECT_EQ(seen.selected, (std::vector<bool>{false, false}));
}

TEST(ButtonTap, ButtonHiddenDuringThePressDoesNotClick) {
  uitest::UiWorld ui(540, 960, kTitle, "0 down 270 480\n2 up\n");
  ui.Frame();
  ui.Find("Canvas/Play").SetActive(false);
  ui.Frame();
  ui.Frame();
  EXPECT_EQ(ui.Find("Game").GetComponent<uitest::UiProbe>()->pokes, 0);
}

TEST(ButtonTap, ButtonDestroyedDuringThePressIsForgotten) {
  uitest::UiWorld ui(540, 960, kTitle, "0 down 270 480\n2 up\n3 down 270 480\n4 up\n");
  ui.Frame();
  ui.world.Destroy(&ui.Find("Canvas/Play"));
  for (int i = 0; i < 4; ++i) ui.Frame();
  auto* probe = ui.Find("Game").GetComponent<uitest::UiProbe>();
  EXPECT_EQ(probe->pokes, 0);
  // With the button gone the later tap belongs to the game.
  ASSERT_EQ(probe->sawDown.size(), 5u);
  EXPECT_TRUE(probe->sawDown[3]);
}

TEST(ButtonTint, FollowsPressAndInteractable) {
  uitest::UiWorld ui(540, 960, kTitle, "0 down 270 480\n1 up\n");
  auto* button = ui.Find("Canvas/Play").GetComponent<engine::Button>();
  ui.Frame();
  EXPECT_EQ(button->Tint(), button->pressedColor);
  ASSERT_FALSE(ui.Quads().empty());
  EXPECT_NEAR(ui.Quads()[0].color.r, (48 / 255.0f) * button->pressedColor.r, 1e-4);
  ui.Frame();
  EXPECT_EQ(button->Tint(), button->normalColor);
  button->interactable = false;
  EXPECT_EQ(button->Tint(), button->disabledColor);
}

TEST(ButtonClick, DoesNothingWhenNotInteractable) {
  uitest::UiWorld ui(540, 960, kTitle, "0 down 270 480\n1 up\n");
  ui.Find("Canvas/Play").GetComponent<engine::Button>()->interactable = false;
  ui.Frame();
  ui.Frame();
  auto* probe = ui.Find("Game").GetComponent<uitest::UiProbe>();
  EXPECT_EQ(probe->pokes, 0);
  EXPECT_EQ(probe->sawDown, (std::vector<bool>{true, false}));
}

}  // namespace
