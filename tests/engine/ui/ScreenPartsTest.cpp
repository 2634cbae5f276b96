// Small parts the game's screens are made of: the tap sound of a button and a stored number
// shown as text.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/store/StoreSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/StoredNumberText.h"
#include "engine/ui/Text.h"

namespace {

// The canvas carries the screen's audio source; the button sits two levels below it.
constexpr const char* kTapScene = R"({"assets": {"clips": {"Tap": {"synth": "tone",
    "seconds": 0.05, "frequency": 1000}}},
  "objects": [{"name": "Canvas", "components": [{"type": "Canvas"},
    {"type": "AudioSource", "playOnAwake": false}], "children": [
    {"name": "Panel", "components": [{"type": "RectTransform"}], "children": [
      {"name": "Go", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]},
        {"type": "Button", "clickSound": "Tap"}]}]}]}]})";

// The script presses at the screen's centre, where the button lies, on frame 0 and releases on
// frame 1; the sound comes with the release. The later clicks call Click() directly, so their
// silence is due to the button's own fields and not to the pointer.
TEST(ButtonSound, AClickPlaysTheTapOnceOnTheNearestSourceAboveAndAGreyedButtonIsSilent) {
  uitest::UiWorld ui(1080, 1920, kTapScene, "0 down 540 960\n1 up\n");
  engine::AudioSystem::Configure(ui.world, {engine::AudioOutput::None, ""});
  auto* source = ui.Find("Canvas").GetComponent<engine::AudioSource>();
  auto* button = ui.Find("Canvas/Panel/Go").GetComponent<engine::Button>();
  ui.Frame();
  EXPECT_TRUE(source->OneShotsPlaying().empty()) << "a press alone makes no sound";
  ui.Frame();
  ASSERT_EQ(source->OneShotsPlaying().size(), 1u);
  EXPECT_EQ(source->OneShotsPlaying()[0], button->clickSound);
  // The tap started above would still be listed, so it is stopped first; an empty list then means
  // that Click() added nothing.
  source->Stop();
  button->interactable = false;
  button->Click();
  EXPECT_TRUE(source->OneShotsPlaying().empty());
  // With the button usable again, the missing clip is the only reason left for silence.
  button->interactable = true;
  button->clickSound = nullptr;
  button->Click();
  EXPECT_TRUE(source->OneShotsPlaying().empty());
}

// "add" applies to the fallback as well as to a stored number: with nothing stored, 1 + 1 shows as
// "LV 2!".
constexpr const char* kNumberScene = R"({"objects": [{"name": "Canvas",
  "components": [{"type": "Canvas"}], "children": [
    {"name": "Next", "components": [{"type": "RectTransform"}, {"type": "Text"},
      {"type": "StoredNumberText", "key": "Level", "prefix": "LV ", "suffix": "!", "add": 1,
       "fallback": 1}]}]}]})";

TEST(StoredNumberText, ShowsTheStoredNumberAndFollowsItsChanges) {
  uitest::UiWorld ui(540, 960, kNumberScene);
  auto* text = ui.Find("Canvas/Next").GetComponent<engine::Text>();
  ui.Frame();
  EXPECT_EQ(text->text, "LV 2!") << "a key never stored reads as the fallback";
  engine::StoreOf(ui.world).SetInt("Level", 41);
  ui.Frame();
  EXPECT_EQ(text->text, "LV 42!");
  // Marks the text by hand: a component that wrote it every frame would wipe this out on the next
  // one.
  text->text = "changed elsewhere";
  ui.Frame();
  EXPECT_EQ(text->text, "changed elsewhere") << "rewritten only when the number changes";
  // 6 differs from the 41 stored before, so the text is written again.
  engine::StoreOf(ui.world).SetInt("Level", 6);
  ui.Frame();
  EXPECT_EQ(text->text, "LV 7!");
}

}  // namespace
