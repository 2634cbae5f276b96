#pragma once
// A UI text: drawn in its object's rect, wrapped at word boundaries when `wrap` is on (a
// word longer than the rect is broken where it must), overflowing the rect at the bottom or
// top when it has more lines than fit. "\n" starts a new line. UTF-8. For text over a busy
// picture an outline (`outlineWidth` reference units round every glyph) and a drop shadow
// (`shadowColor` at `shadowOffset`) are drawn under the glyphs; both fade with the text's alpha.
#include <memory>
#include <string>

#include "engine/core/FieldList.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Component {
 public:
  std::string text;
  int fontSize = 40;  // reference units per em
  Color color{0.196f, 0.196f, 0.196f, 1};
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = true;
  float lineSpacing = 1;  // multiple of the face's own line height
  // None: Font::Default(). Point sampling follows the fonts drawn in a frame (all glyphs share
  // one atlas), so a switch made on a scene font reaches only the texts that name it.
  std::shared_ptr<Font> font;
  float outlineWidth = 0;  // 0: no outline
  Color outlineColor{0, 0, 0, 1};
  Color shadowColor{0, 0, 0, 0};  // alpha 0: no shadow
  Vec2 shadowOffset{0, -3};

  // The font it draws with (null when not even the default font could be read).
  Font* DrawFont() const;

  static void Fields(FieldList<Text>& f) {
    f.Add("text", &Text::text).Add("fontSize", &Text::fontSize).Add("color", &Text::color);
    f.Add("alignment", &Text::alignment).Add("bold", &Text::bold).Add("wrap", &Text::wrap);
    f.Add("lineSpacing", &Text::lineSpacing).Add("font", &Text::font);
    f.Add("outlineWidth", &Text::outlineWidth, AtLeast(0)).Add("outlineColor", &Text::outlineColor);
    f.Add("shadowColor", &Text::shadowColor).Add("shadowOffset", &Text::shadowOffset);
  }
};

}  // namespace engine
