// A UI tween: scale, move and fade over its time (scaled or real), the pop's swing past its end,
// the call at the end and the object gone when asked; a screen point back to an anchored
// position.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/SceneError.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTween.h"

namespace {

// tweenFields stands between two commas, so it must hold at least one member and no comma at its
// end. Both anchors are at the lower left corner. The Image starts at alpha 0.5, so a fade that
// overwrote it can be told from one that multiplies it, and the completion call is counted by the
// probe on Game, outside the tweened object.
std::string TweenScene(const std::string& tweenFields) {
  return R"({"objects": [
    {"name": "Game", "components": [{"type": "UiProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Thing", "components": [
        {"type": "RectTransform", "sizeDelta": [100, 100], "anchorMin": [0, 0], "anchorMax": [0, 0]},
        {"type": "Image", "color": [1, 1, 1, 0.5]},
        {"type": "UiTween", )" + tweenFields + R"(,
         "onComplete": [{"target": "Game", "component": "UiProbe", "method": "Poke"}]}],
       "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})";
}

struct Tweened {
  explicit Tweened(const std::string& fields) : ui(540, 960, TweenScene(fields)) {}
  // Looks the object up anew at each call and gives a reference, so it is for an object that still
  // exists. Tests that expect it gone ask world.Find, which gives null.
  engine::Object& Thing() { return ui.Find("Canvas/Thing"); }
  engine::UiTween& Tween() { return *Thing().GetComponent<engine::UiTween>(); }
  float Scale() { return Thing().LocalScale().x; }
  int Pokes() { return ui.Find("Game").GetComponent<uitest::UiProbe>()->pokes; }
  uitest::UiWorld ui;
};

TEST(UiTween, ScalesMovesAndFadesOverItsTimeThenCallsOnce) {
  Tweened t(R"("duration": 0.5, "scaleFrom": 0, "scaleTo": 2, "move": true, "moveFrom": [0, 0],
              "moveTo": [100, 0], "alphaFrom": 1, "alphaTo": 0, "playOnEnable": true)");
  t.ui.Frame();  // 1/60 in
  // With the frame above this makes 15 frames of 1/60 second, half of the duration. The scale is
  // then halfway from 0 to 2, and the move has covered 1 - 0.5 * 0.5 = 0.75 of its 100 units.
  for (int i = 0; i < 14; ++i) t.ui.Frame();  // a quarter second
  EXPECT_NEAR(t.Scale(), 1.0f, 0.05f);
  const auto& rect = *t.Thing().GetComponent<engine::RectTransform>();
  EXPECT_NEAR(rect.anchoredPosition.x, 75, 2) << "the move eases out";
  // The image's own 0.5 times the fade's 0.5 is 0.25; the label below, fully opaque by itself, is
  // at 0.5.
  EXPECT_NEAR(t.Thing().GetComponent<engine::Image>()->color.a, 0.25f, 0.02f)
      << "the fade multiplies the image's own alpha";
  EXPECT_NEAR(t.ui.Find("Canvas/Thing/Label").GetComponent<engine::Text>()->color.a, 0.5f, 0.03f);
  EXPECT_EQ(t.Pokes(), 0);
  // 35 frames are about 0.58 seconds, past the end at 0.5. The frames after the end must not call
  // again.
  for (int i = 0; i < 20; ++i) t.ui.Frame();
  EXPECT_FLOAT_EQ(t.Scale(), 2);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 100);
  EXPECT_EQ(t.Pokes(), 1);
  EXPECT_FALSE(t.Tween().Playing());
  // Play sets the starting pose at once, with no frame run. The alpha is the image's own 0.5 times
  // alphaFrom, not the 0 that the finished fade left behind.
  t.Tween().Play();
  EXPECT_FLOAT_EQ(t.Thing().GetComponent<engine::Image>()->color.a, 0.5f)
      << "played again it starts from the image's own look";
}

// A graphic taken away while its fade runs is let go: the fade goes on over the rest (the
// sanitizer build sees any write to the freed text).
TEST(UiTween, AFadeOutlivesAGraphicDestroyedUnderIt) {
  Tweened t(R"("duration": 0.5, "alphaFrom": 1, "alphaTo": 0, "playOnEnable": true)");
  t.ui.Frame();
  // One frame has run, so the fade is already under way when the label goes.
  t.ui.world.Destroy(&t.ui.Find("Canvas/Thing/Label"));
  for (int i = 0; i < 40; ++i) t.ui.Frame();
  EXPECT_EQ(t.ui.world.Find("Canvas/Thing/Label"), nullptr);
  EXPECT_FLOAT_EQ(t.Thing().GetComponent<engine::Image>()->color.a, 0);
  EXPECT_EQ(t.Pokes(), 1);
}

TEST(UiTween, APopSwingsPastItsEndAndSettlesThere) {
  Tweened t(R"("duration": 0.4, "scaleFrom": 0, "scaleTo": 1, "overshoot": 2, "playOnEnable": true)");
  float most = 0;
  for (int i = 0; i < 40; ++i) {
    t.ui.Frame();
    // Keeps the largest scale seen, since the swing is over again by the last frame.
    most = std::max(most, t.Scale());
  }
  EXPECT_GT(most, 1.1f);
  EXPECT_FLOAT_EQ(t.Scale(), 1);
  EXPECT_FLOAT_EQ(engine::EaseOutBack(0, 2), 0);
  EXPECT_FLOAT_EQ(engine::EaseOutBack(1, 2), 1);
  EXPECT_FLOAT_EQ(engine::EaseOutBack(1.5f, 2), 1) << "held at its ends";
  EXPECT_FLOAT_EQ(engine::EaseOutBack(-1, 2), 0);
}

TEST(UiTween, RealTimeGoesOnWhileTheGameIsStoppedAndTheObjectGoesWhenAsked) {
  for (bool unscaled : {false, true}) {
    SCOPED_TRACE(unscaled);
    Tweened t(std::string(R"("duration": 0.2, "scaleFrom": 0, "scaleTo": 1, "destroyWhenDone": true,
                             "playOnEnable": true, "unscaledTime": )") +
              (unscaled ? "true" : "false"));
    // Stops the game's time before the first frame. In real time 0.2 seconds are 12 frames, so 30
    // are plenty for the unscaled tween, while the scaled one never reaches its end.
    t.ui.world.GetTime().timeScale = 0;
    for (int i = 0; i < 30; ++i) t.ui.Frame();
    EXPECT_EQ(t.Pokes(), unscaled ? 1 : 0);
    EXPECT_EQ(t.ui.world.Find("Canvas/Thing") == nullptr, unscaled);
  }
}

TEST(UiTween, SeekPosesWithoutPlaying) {
  Tweened t(R"("duration": 1, "alphaFrom": 1, "alphaTo": 0)");
  t.ui.Frame();
  t.Tween().Seek(0.5f);
  // A frame passes without the pose moving on, because the tween is not playing.
  t.ui.Frame();
  EXPECT_FALSE(t.Tween().Playing());
  EXPECT_FLOAT_EQ(t.Thing().GetComponent<engine::Image>()->color.a, 0.25f);
  // A time past the end is held at the end, so the alpha is 0 and not below it. The pose is set by
  // Seek itself, without a frame.
  t.Tween().Seek(2);
  EXPECT_FLOAT_EQ(t.Thing().GetComponent<engine::Image>()->color.a, 0);
}

TEST(UiTween, AnAlphaOutsideZeroToOneIsRefused) {
  for (const char* fields : {R"("alphaTo": 1.5)", R"("alphaFrom": -0.5)", R"("duration": -1)"}) {
    engine::World world;
    EXPECT_THROW(uitest::LoadText(world, TweenScene(fields), "badtween.json"), engine::SceneError)
        << fields;
  }
  engine::World world;
  // The limits 0 and 1 themselves are accepted.
  EXPECT_NO_THROW(uitest::LoadText(world, TweenScene(R"("alphaTo": 1, "alphaFrom": 0)")));
}

TEST(UiLayout, AnAnchoredPositionPutsThePivotOnTheScreenPoint) {
  // The second screen has other proportions than the 1080x1920 reference, so the way back must
  // hold there too and not only at a plain half scale.
  for (engine::Vec2 screen : {engine::Vec2(540, 960), engine::Vec2(1170, 2532)}) {
    uitest::UiWorld ui(int(screen.x), int(screen.y), TweenScene(R"("duration": 1)"));
    auto& rect = *ui.Find("Canvas/Thing").GetComponent<engine::RectTransform>();
    for (engine::Vec2 at : {engine::Vec2(10, 20), engine::Vec2(300, 700)}) {
      // A round trip: the screen point becomes an anchored position and the layout turns it into a
      // rect again, whose centre is the pivot here. Near (10, 20) part of the rect lies off the
      // screen, and it must not be pushed back in.
      rect.anchoredPosition = engine::AnchoredPositionAt(rect, at);
      const engine::Vec2 centre = engine::ScreenRectOf(rect.Owner()).Center();
      EXPECT_NEAR(centre.x, at.x, 0.01f);
      EXPECT_NEAR(centre.y, at.y, 0.01f);
    }
  }
}

}  // namespace
