// Texts become glyph quads from the shared atlas, placed in their rect as aligned.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "UiTestSupport.h"
#include "engine/core/SceneError.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiRect.h"

namespace {

using engine::UiRect;
using engine::Vec2;

// On 1080x1920 (scale 1) the text's rect is x 140..940, y 810..1110.
std::string TextScene(const std::string& textFields, const std::string& assets = "{}") {
  // Both strings go into the JSON as they stand: textFields must be at least one member with no
  // comma at its end, since it follows the one after "Text", and assets must be a whole object.
  return R"({"assets": )" + assets + R"(, "objects": [{"name": "Canvas",
    "components": [{"type": "Canvas"}], "children": [
    {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [800, 300]},
      {"type": "Text", )" +
         textFields + "}]}]}]}";
}
// The 800x300 rect sits in the middle of the screen: (1080 - 800) / 2 = 140 and (1920 - 300) / 2 =
// 810. It holds only for TextScene on a 1080x1920 screen; at another scale the rect's pixels
// differ.
const UiRect kRect{{140, 810}, {940, 1110}};

// Starts from a box turned inside out, so that the first quad sets both corners. With no quads it
// stays that way, its min above its max.
UiRect GlyphBox(const std::vector<engine::OverlayQuad>& quads) {
  UiRect b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  for (auto& q : quads) {
    b.min = glm::min(b.min, q.min);
    b.max = glm::max(b.max, q.max);
  }
  return b;
}

struct AlignCase {
  const char* alignment;
  Vec2 fraction;  // where the glyphs' box sits: 0 left/lower, 0.5 centre, 1 right/upper
};

// Each case gives the name spliced into the scene and the share of the free room expected to the
// left of and below the glyphs.
class TextAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignment, PlacesGlyphsInsideTheRectAsAligned) {
  const AlignCase& c = GetParam();
  uitest::UiWorld ui(1080, 1920,
                     TextScene(R"("text": "Score 1234", "fontSize": 60, "alignment": ")" +
                               std::string(c.alignment) + "\""));
  ui.Frame();
  const auto& quads = ui.Quads();
  ASSERT_EQ(quads.size(), 9u);  // one per visible character; the space draws nothing
  const UiRect box = GlyphBox(quads);
  EXPECT_GE(box.min.x, kRect.min.x);
  EXPECT_GE(box.min.y, kRect.min.y);
  EXPECT_LE(box.max.x, kRect.max.x);
  EXPECT_LE(box.max.y, kRect.max.y);
  // Slack for side bearings and for the room a line keeps above and below its letters.
  const float slack = 0.3f * 60;
  // The free room is what the glyphs leave of the rect on this axis, and at * room is the gap
  // before them in pixels. A box 300 wide in the 800 wide rect leaves 500, so MiddleCenter must
  // start near 250, give or take the slack of 18.
  for (int axis = 0; axis < 2; ++axis) {
    const float room = kRect.Size()[axis] - box.Size()[axis];
    const float at = (box.min[axis] - kRect.min[axis]) / room;
    EXPECT_NEAR(at * room, c.fraction[axis] * room, slack) << "axis " << axis;
  }
  for (auto& q : quads) {
    EXPECT_TRUE(q.textured);
    EXPECT_GE(std::min(q.uvMin.x, q.uvMax.x), 0);
    EXPECT_LE(std::max(q.uvMin.y, q.uvMax.y), 1);
    EXPECT_GT(q.uvMin.y, q.uvMax.y);  // atlas rows run down, screen y runs up
  }
}

INSTANTIATE_TEST_SUITE_P(Table, TextAlignment,
                         ::testing::Values(AlignCase{"UpperLeft", {0, 1}},
                                           AlignCase{"MiddleCenter", {0.5f, 0.5f}},
                                           AlignCase{"LowerRight", {1, 0}},
                                           AlignCase{"UpperRight", {1, 1}},
                                           AlignCase{"LowerCenter", {0.5f, 0}}),
                         [](const auto& info) { return std::string(info.param.alignment); });

// One letter gives one quad, so its corners in the atlas can be followed to the very pixels. The
// colour has three numbers in the scene and comes out with an alpha of 1.
TEST(TextGlyphs, AreRasterisedIntoTheAtlas) {
  uitest::UiWorld ui(1080, 1920, TextScene(R"("text": "W", "fontSize": 80, "color": [1, 0, 0])"));
  ui.Frame();
  ASSERT_EQ(ui.Quads().size(), 1u);
  const auto& q = ui.Quads()[0];
  EXPECT_EQ(q.color, engine::Color(1, 0, 0, 1));
  const auto& atlas = ui.world.GetSystem<engine::Overlay2D>().atlas;
  ASSERT_GT(atlas.width, 0);
  // The glyph's pixels are the same size as its quad, and the letter is there in them.
  const int x0 = static_cast<int>(std::lround(q.uvMin.x * atlas.width));
  const int x1 = static_cast<int>(std::lround(q.uvMax.x * atlas.width));
  const int y0 = static_cast<int>(std::lround(q.uvMax.y * atlas.height));
  const int y1 = static_cast<int>(std::lround(q.uvMin.y * atlas.height));
  // One atlas pixel for each screen pixel: a glyph made at any other size would be stretched or
  // squeezed when drawn.
  EXPECT_EQ(x1 - x0, q.max.x - q.min.x);
  EXPECT_EQ(y1 - y0, q.max.y - q.min.y);
  long ink = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) ink += atlas.alpha[static_cast<size_t>(y) * atlas.width + x];
  // The average alpha must exceed a fifth of full. For a box of 70x58, which is 4060 pixels, the
  // sum has to pass 255 * 4060 / 5 = 207060, so a blank or nearly blank box fails.
  EXPECT_GT(ink, 255L * (x1 - x0) * (y1 - y0) / 5);
}

// The same scene on a screen half as wide and half as high has scale 0.5, so the letter must be
// half as tall. Glyph boxes are whole pixels, so the halves cannot match exactly, hence the
// tolerance of 1.5.
TEST(TextGlyphs, FollowTheCanvasScale) {
  uitest::UiWorld big(1080, 1920, TextScene(R"("text": "H", "fontSize": 80)"));
  uitest::UiWorld small(540, 960, TextScene(R"("text": "H", "fontSize": 80)"));
  big.Frame();
  small.Frame();
  ASSERT_EQ(big.Quads().size(), 1u);
  ASSERT_EQ(small.Quads().size(), 1u);
  EXPECT_NEAR(small.Quads()[0].max.y - small.Quads()[0].min.y,
              (big.Quads()[0].max.y - big.Quads()[0].min.y) / 2, 1.5);
}

TEST(TextWrap, BreaksBetweenWordsToStayInsideTheRect) {
  const std::string words = "the quick brown fox jumps over the lazy dog again and again";
  uitest::UiWorld ui(1080, 1920, TextScene(R"("text": ")" + words + R"(", "fontSize": 60)"));
  ui.Frame();
  const UiRect box = GlyphBox(ui.Quads());
  EXPECT_GE(box.min.x, kRect.min.x);
  EXPECT_LE(box.max.x, kRect.max.x);
  // At size 60 the same words on one line stay below 80 pixels, as the unwrapped text below shows,
  // so a height above 120 can only come from several lines.
  EXPECT_GT(box.Height(), 2 * 60);  // more than two lines

  // The counterpart with wrapping off: the words run past the right edge on a single line. This
  // proves that they are too long for the rect, so that the checks above pass because of the
  // wrapping.
  uitest::UiWorld unwrapped(
      1080, 1920, TextScene(R"("text": ")" + words + R"(", "fontSize": 60, "wrap": false)"));
  unwrapped.Frame();
  EXPECT_GT(GlyphBox(unwrapped.Quads()).max.x, kRect.max.x);
  EXPECT_LT(GlyphBox(unwrapped.Quads()).Height(), 80);
}

TEST(TextLines, NewlineStartsALineAndBoldIsAnotherFace) {
  // In a raw string the backslash and n reach the JSON as an escape, and its parser makes the
  // newline. The newline draws nothing, so two quads remain.
  uitest::UiWorld ui(1080, 1920, TextScene(R"("text": "A\nA", "fontSize": 60)"));
  ui.Frame();
  ASSERT_EQ(ui.Quads().size(), 2u);
  // The same letter on both lines starts at the same x. Screen y runs up, so the first line is the
  // one with the larger y; 10 pixels of overlap are allowed between the two boxes.
  EXPECT_NEAR(ui.Quads()[0].min.x, ui.Quads()[1].min.x, 1e-3);
  EXPECT_GT(ui.Quads()[0].min.y, ui.Quads()[1].max.y - 10);

  uitest::UiWorld bold(1080, 1920, TextScene(R"("text": "A", "fontSize": 60, "bold": true)"));
  bold.Frame();
  uitest::UiWorld regular(1080, 1920, TextScene(R"("text": "A", "fontSize": 60)"));
  regular.Frame();
  // A wider box for the same letter at the same size shows that another face was used. The at(0)
  // calls throw if nothing was drawn, before the unchecked indexing that follows.
  EXPECT_GT(bold.Quads().at(0).max.x - bold.Quads()[0].min.x,
            regular.Quads().at(0).max.x - regular.Quads()[0].min.x);
}

TEST(GlyphAtlasRoom, AFullAtlasStartsAfreshWithoutLosingGlyphs) {
  // A size that changes every frame needs a new set of glyphs every frame, until the atlas is
  // at its largest and full; every frame must still show every letter.
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  uitest::UiWorld ui(1080, 1920,
                     TextScene(R"("text": ")" + letters + R"(", "fontSize": 100, "wrap": false)"));
  auto* text = ui.Find("Canvas/Label").GetComponent<engine::Text>();
  // A reference, so the loop sees the atlas as each frame leaves it.
  const auto& atlas = ui.world.GetSystem<engine::Overlay2D>().atlas;
  int fresh = 0;
  int lastHeight = 0;
  for (int frame = 0; frame < 40; ++frame) {
    // Runs from 100 to 217 in steps of 3, so 40 sizes of 26 letters ask for 1040 different glyphs
    // in all.
    text->fontSize = 100 + 3 * frame;
    ui.Frame();
    ASSERT_EQ(ui.Quads().size(), letters.size()) << "frame " << frame;
    EXPECT_LE(atlas.height, engine::GlyphAtlas::kMaxHeight);
    // The atlas getting lower than in the frame before is the sign that it started afresh.
    // lastHeight begins at 0, so the first frame cannot count.
    if (atlas.height < lastHeight) ++fresh;
    lastHeight = atlas.height;
  }
  // Without at least one fresh start the loop would have tested only a growing atlas, and its
  // other checks would say nothing about a full one.
  EXPECT_GT(fresh, 0);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  // C3 A9 is a two-byte sequence: the low five bits of C3 give 3, the low six of A9 give 0x29, and
  // 3 * 64 + 0x29 = 0xE9. E2 82 AC is the three-byte form of 0x20AC.
  EXPECT_EQ(engine::DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"),
            (std::vector<uint32_t>{'a', 0xE9, 0x20AC}));
  // A lead byte whose continuation is missing becomes one U+FFFD. FF can never occur in UTF-8 and
  // is replaced alone, so the letter after it survives.
  EXPECT_EQ(engine::DecodeUtf8("\xC3"), (std::vector<uint32_t>{0xFFFD}));
  EXPECT_EQ(engine::DecodeUtf8("\xFFz"), (std::vector<uint32_t>{0xFFFD, 'z'}));
}

TEST(FontSampling, SwitchesToPointSamplingAtRunTime) {
  uitest::UiWorld ui(
      1080, 1920,
      TextScene(R"("text": "Hi", "font": "UI")", R"({"fonts": {"UI": {"pointSampling": false}}})"));
  ui.Frame();
  auto& atlas = ui.world.GetSystem<engine::Overlay2D>().atlas;
  EXPECT_FALSE(atlas.pointSampling);
  // The asset is fetched through its general type and cast to Font; the cast gives null if the key
  // holds something else, so it is asserted before use.
  auto font = std::dynamic_pointer_cast<engine::Font>(ui.world.Assets()["fonts"]["UI"]);
  ASSERT_TRUE(font);
  // Only the font is told here. The atlas is checked after another frame, which carries the
  // setting over without the scene being loaded again.
  font->SetPointSampling(true);
  ui.Frame();
  EXPECT_TRUE(atlas.pointSampling);
}

struct BadText {
  const char* name;
  std::string scene;
  // A part of the expected error text, not the whole of it: the MissingFontFile row, for one,
  // leaves out the folder printed before the file name.
  const char* message;
};

class BadTextScene : public ::testing::TestWithParam<BadText> {};

TEST_P(BadTextScene, IsRefusedNamingTheProblem) {
  engine::World world;
  try {
    uitest::LoadText(world, GetParam().scene, "badtext.json");
    // Reached only if the load did not throw. An exception of another type is not caught below and
    // fails the test too, so the error has to be a SceneError.
    FAIL() << "loaded";
  } catch (const engine::SceneError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("badtext.json"), std::string::npos) << e.what();
  }
}

// The rows cover font files, font keys and text fields. The number 9 is the first past the nine
// anchors, which are numbered 0 to 8.
INSTANTIATE_TEST_SUITE_P(
    Table, BadTextScene,
    ::testing::Values(
        BadText{"MissingFontFile",
                TextScene(R"("text": "x")", R"({"fonts": {"UI": {"regular": "none.ttf"}}})"),
                "/none.ttf' cannot be read"},
        BadText{"NotAFont",
                TextScene(R"("text": "x")",
                          R"({"fonts": {"UI": {"regular": "scenes/sample.json"}}})"),
                "is not a font FreeType can read"},
        BadText{"FontOutsideTheScenesFolder",
                TextScene(R"("text": "x")", R"({"fonts": {"UI": {"regular": "/etc/hostname"}}})"),
                "font file '/etc/hostname' lies outside the scene's folder and the assets folder"},
        BadText{"UnknownFontKey",
                TextScene(R"("text": "x")", R"({"fonts": {"UI": {"italic": true}}})"),
                "unknown font key 'italic'"},
        BadText{"UnknownAlignment", TextScene(R"("text": "x", "alignment": "Centre")"),
                "field 'alignment': expected one of UpperLeft, UpperCenter"},
        BadText{"AlignmentOutOfRange", TextScene(R"("text": "x", "alignment": 9)"),
                "(or its number 0..8)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The anchors are numbered row by row from the upper left, three to a row, so LowerRight is 2 * 3
// + 2 = 8.
TEST(TextFields, AlignmentLoadsByNameOrNumber) {
  uitest::UiWorld byName(1080, 1920, TextScene(R"("text": "x", "alignment": "LowerRight")"));
  uitest::UiWorld byNumber(1080, 1920, TextScene(R"("text": "x", "alignment": 8)"));
  EXPECT_EQ(byName.Find("Canvas/Label").GetComponent<engine::Text>()->alignment,
            engine::TextAnchor::LowerRight);
  EXPECT_EQ(byNumber.Find("Canvas/Label").GetComponent<engine::Text>()->alignment,
            engine::TextAnchor::LowerRight);
}

// The shadow, then the eight outline copies, then the glyphs themselves: the effects lie under
// the text, moved by their offsets in screen pixels (here at scale 0.5) and faded with it.
TEST(TextEffects, ShadowAndOutlineAreCopiesOfTheGlyphsUnderThem) {
  uitest::UiWorld ui(540, 960, TextScene(R"("text": "Hi", "fontSize": 80,
      "color": [1, 1, 1, 0.5], "outlineWidth": 4, "outlineColor": [0, 0, 1, 1],
      "shadowColor": [0, 0, 0, 0.8], "shadowOffset": [6, -10])"));
  // The same text without effects, on the same screen, gives the places that every copy is
  // measured against.
  uitest::UiWorld plain(540, 960, TextScene(R"("text": "Hi", "fontSize": 80)"));
  ui.Frame();
  plain.Frame();
  const auto& glyphs = plain.Quads();
  const size_t n = glyphs.size();
  ASSERT_EQ(n, 2u);
  // One shadow set, eight outline sets and the glyphs make ten sets of two quads.
  ASSERT_EQ(ui.Quads().size(), n * 10);
  // The quads come in whole sets, one after another: set 0 is the shadow, 1 to 8 the outline and 9
  // the text. copy(9, 1) is quad 9 * 2 + 1 = 19, the last one.
  auto copy = [&](size_t set, size_t i) { return ui.Quads()[set * n + i]; };
  for (size_t i = 0; i < n; ++i) {
    // The offset [6, -10] at scale 0.5 is (3, -5) pixels, and the shadow's alpha of 0.8 times the
    // text's 0.5 is 0.4.
    EXPECT_EQ(copy(0, i).min, glyphs[i].min + Vec2(3, -5));
    EXPECT_EQ(copy(0, i).color, engine::Color(0, 0, 0, 0.4f));
    for (size_t k = 1; k <= 8; ++k) {
      const Vec2 d = copy(k, i).min - glyphs[i].min;
      // An outlineWidth of 4 at scale 0.5 puts each copy 2 pixels from its glyph, in whatever
      // direction. The copies use the glyph's own place in the atlas, so an outline needs no
      // glyphs of its own.
      EXPECT_NEAR(glm::length(d), 2, 1e-4) << k;
      EXPECT_EQ(copy(k, i).color, engine::Color(0, 0, 1, 0.5f));
      EXPECT_EQ(copy(k, i).uvMin, glyphs[i].uvMin);
    }
    EXPECT_EQ(copy(9, i).min, glyphs[i].min);
    EXPECT_EQ(copy(9, i).color, engine::Color(1, 1, 1, 0.5f));
  }
  // The eight outline copies go all round.
  Vec2 sum{0, 0};
  // Offsets in opposite directions cancel out. Eight copies all on one side would add up to 16
  // pixels instead.
  for (size_t k = 1; k <= 8; ++k) sum += copy(k, 0).min - glyphs[0].min;
  EXPECT_NEAR(glm::length(sum), 0, 1e-4);
}

}  // namespace

// A run that draws only now and then lays the UI out just before it draws.
TEST(UiOverlayRebuild, WithoutTheRebuildAtEachFrameTheQuadsWaitForRebuild) {
  uitest::UiWorld ui(1080, 1920, TextScene(R"("text": "Score 1234", "fontSize": 60)"));
  auto& overlay = ui.world.GetSystem<engine::UiOverlay>();
  overlay.SetRebuildEachFrame(false);
  ui.Frame();
  EXPECT_TRUE(ui.Quads().empty()) << "nothing laid out at the frame's end";
  // Lays out at once, with no frame run in between.
  overlay.Rebuild();
  EXPECT_EQ(ui.Quads().size(), 9u);
  overlay.SetRebuildEachFrame(true);
  // Empties the list that Rebuild filled, so that the nine quads checked next must come from the
  // new frame.
  ui.Quads().clear();
  ui.Frame();
  EXPECT_EQ(ui.Quads().size(), 9u) << "laid out again at every frame's end";
}

namespace {

// Each glyph quad's place on the screen and colour, and whether its atlas pixels hold ink.
struct DrawnGlyph {
  engine::Vec2 min, max;
  engine::Color color;
  bool inked;
  // Compares every field exactly, floats included. The uv corners are left out of the struct
  // because the same glyph may lie elsewhere in another world's atlas; inked stands in for them.
  bool operator==(const DrawnGlyph&) const = default;
};

// Reads the atlas as it is now, so it has to be called after the frame that made the quads and
// before another one changes either.
std::vector<DrawnGlyph> Drawn(uitest::UiWorld& ui) {
  const auto& atlas = ui.world.GetSystem<engine::Overlay2D>().atlas;
  std::vector<DrawnGlyph> out;
  for (const auto& q : ui.Quads()) {
    const int x0 = static_cast<int>(std::lround(q.uvMin.x * atlas.width));
    const int x1 = static_cast<int>(std::lround(q.uvMax.x * atlas.width));
    const int y0 = static_cast<int>(std::lround(q.uvMax.y * atlas.height));
    const int y1 = static_cast<int>(std::lround(q.uvMin.y * atlas.height));
    long ink = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) ink += atlas.alpha[static_cast<size_t>(y) * atlas.width + x];
    // A tenth of full alpha is enough here, half of what the single W must reach, because this has
    // to hold for every letter of the texts. A quad without area has no ink and counts as not
    // inked.
    out.push_back({q.min, q.max, q.color, ink > 255L * (x1 - x0) * (y1 - y0) / 10});
  }
  return out;
}

std::string SizedTextScene(const std::string& size, const std::string& textFields) {
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": )" +
         size + R"(}, {"type": "Text", )" + textFields + "}]}]}]}";
}

// The change is made on a live label, while size and fields describe the state it ends in. The two
// must agree, or the comparison fails whatever the overlay does.
struct TextChange {
  const char* name;
  std::function<void(engine::Object&)> change;
  const char* size;    // the changed text as a scene of its own
  const char* fields;
};

class ChangedText : public ::testing::TestWithParam<TextChange> {};

// The object must have a Text, as the pointer is not checked.
engine::Text& TextOf(engine::Object& o) { return *o.GetComponent<engine::Text>(); }

}  // namespace

// A text changed between two frames is drawn as a text that had been that way from the start.
TEST_P(ChangedText, IsDrawnAsIfItStartedThatWay) {
  const std::string base = R"("text": "Hello Wonderful\nworld", "fontSize": 60, "color": [1, 1, 1])";
  uitest::UiWorld ui(1080, 1920, SizedTextScene("[400, 300]", base));
  ui.Frame();
  const auto before = Drawn(ui);
  GetParam().change(ui.Find("Canvas/Label"));
  ui.Frame();
  // A world of its own, with an atlas that has never held the text as it was before the change.
  uitest::UiWorld fresh(1080, 1920, SizedTextScene(GetParam().size, GetParam().fields));
  fresh.Frame();
  const auto expected = Drawn(fresh);
  ASSERT_FALSE(expected.empty());
  // Without this check two texts that both point at blank pixels would compare as equal.
  for (const DrawnGlyph& g : expected) EXPECT_TRUE(g.inked);
  // A change that altered nothing on the screen would let the last check pass even if the old
  // layout were still in use.
  EXPECT_NE(before, expected) << "the change shows";
  EXPECT_EQ(Drawn(ui), expected);
}

// Layout is the dear part of a text: one left as it was is not laid out again, a change of
// colour only recolours it, and a text that goes away and comes back is laid out afresh.
TEST(UnchangedText, IsLaidOutOnce) {
  const std::string base = R"("text": "Hello Wonderful\nworld", "fontSize": 60)";
  uitest::UiWorld ui(1080, 1920, SizedTextScene("[400, 300]", base));
  auto& overlay = ui.world.GetSystem<engine::UiOverlay>();
  engine::Object& label = ui.Find("Canvas/Label");
  ui.Frame();
  const auto first = Drawn(ui);
  // TextLayouts counts up over the whole run, so each check below compares with the total so far.
  EXPECT_EQ(overlay.TextLayouts(), 1u);
  for (int i = 0; i < 3; ++i) ui.Frame();
  EXPECT_EQ(overlay.TextLayouts(), 1u);
  EXPECT_EQ(Drawn(ui), first);
  TextOf(label).color = {0, 1, 0, 1};
  ui.Frame();
  EXPECT_EQ(overlay.TextLayouts(), 1u);
  TextOf(label).fontSize = 61;
  ui.Frame();
  EXPECT_EQ(overlay.TextLayouts(), 2u);
  // The size stays at 61 from here on, so the third layout is due to the text's return alone. The
  // frame with the label hidden adds none.
  label.SetActive(false);
  ui.Frame();
  label.SetActive(true);
  ui.Frame();
  EXPECT_EQ(overlay.TextLayouts(), 3u);
}

// Each lambda and the fields beside it reach the same state in two ways. The String row swaps one
// letter and keeps the length, so comparing lengths would not notice it.
INSTANTIATE_TEST_SUITE_P(
    Table, ChangedText,
    ::testing::Values(
        TextChange{"String", [](engine::Object& o) { TextOf(o).text = "Hello Monderful\nworld"; },
                   "[400, 300]", R"("text": "Hello Monderful\nworld", "fontSize": 60, "color": [1, 1, 1])"},
        TextChange{"Size", [](engine::Object& o) { TextOf(o).fontSize = 90; }, "[400, 300]",
                   R"("text": "Hello Wonderful\nworld", "fontSize": 90, "color": [1, 1, 1])"},
        TextChange{"Rect",
                   [](engine::Object& o) {
                     // This changes the RectTransform and leaves the Text's own fields alone, so
                     // the new layout has to come from the changed rect.
                     o.GetComponent<engine::RectTransform>()->sizeDelta = {800, 300};
                   },
                   "[800, 300]", R"("text": "Hello Wonderful\nworld", "fontSize": 60, "color": [1, 1, 1])"},
        TextChange{"Alignment",
                   [](engine::Object& o) { TextOf(o).alignment = engine::TextAnchor::LowerRight; },
                   "[400, 300]",
                   R"("text": "Hello Wonderful\nworld", "fontSize": 60, "color": [1, 1, 1],
                      "alignment": "LowerRight")"},
        TextChange{"Wrap", [](engine::Object& o) { TextOf(o).wrap = false; }, "[400, 300]",
                   R"("text": "Hello Wonderful\nworld", "fontSize": 60, "color": [1, 1, 1], "wrap": false)"},
        TextChange{"LineSpacing", [](engine::Object& o) { TextOf(o).lineSpacing = 2; },
                   "[400, 300]",
                   R"("text": "Hello Wonderful\nworld", "fontSize": 60, "color": [1, 1, 1],
                      "lineSpacing": 2)"},
        TextChange{"Bold", [](engine::Object& o) { TextOf(o).bold = true; }, "[400, 300]",
                   R"("text": "Hello Wonderful\nworld", "fontSize": 60, "color": [1, 1, 1], "bold": true)"},
        TextChange{"Colour", [](engine::Object& o) { TextOf(o).color = {0, 1, 0, 1}; },
                   "[400, 300]", R"("text": "Hello Wonderful\nworld", "fontSize": 60, "color": [0, 1, 0])"}),
    [](const auto& info) { return std::string(info.param.name); });

// A text left as it was keeps pointing at its glyphs when another text's sizes fill the atlas
// and it starts afresh.
TEST(UnchangedText, FindsItsGlyphsAfterTheAtlasStartsAfresh) {
  // Still is never touched. Growing asks for new glyphs each frame and fills the atlas they share.
  const std::string scene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [
    {"name": "Still", "components": [{"type": "RectTransform", "sizeDelta": [800, 300]},
      {"type": "Text", "text": "Still", "fontSize": 60, "wrap": false}]},
    {"name": "Growing", "components": [{"type": "RectTransform", "sizeDelta": [800, 300]},
      {"type": "Text", "text": "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "fontSize": 100, "wrap": false}]}
    ]}]})";
  uitest::UiWorld ui(1080, 1920, scene);
  auto* growing = ui.Find("Canvas/Growing").GetComponent<engine::Text>();
  const auto& atlas = ui.world.GetSystem<engine::Overlay2D>().atlas;
  int fresh = 0, lastHeight = 0;
  for (int frame = 0; frame < 40; ++frame) {
    growing->fontSize = 100 + 3 * frame;
    ui.Frame();
    // Covers the quads of both texts. If Still kept its old uv corners after a fresh start, they
    // could point at blank pixels.
    for (const DrawnGlyph& g : Drawn(ui)) ASSERT_TRUE(g.inked) << "frame " << frame;
    if (atlas.height < lastHeight) ++fresh;
    lastHeight = atlas.height;
  }
  EXPECT_GT(fresh, 0);
}
