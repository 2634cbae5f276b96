#pragma once
// Places a text's glyphs in a screen rect: lines broken at "\n" and (with wrapping) between
// words, each line aligned on its own, the block aligned vertically. Glyph quads come out in
// screen pixels with texture coordinates in atlas pixels; the overlay turns those into
// fractions once the atlas has its final size for the frame.
#include <string_view>
#include <vector>

#include "engine/render/Overlay2D.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiRect.h"

namespace engine {

struct TextStyle {
  const FontFace* face = nullptr;
  float pixelSize = 16;  // per em, on the screen
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1;
  Color color{1, 1, 1, 1};
};

// Appends one quad per visible glyph.
void LayOutText(std::string_view utf8, const TextStyle& style, const UiRect& rect,
                GlyphAtlas& atlas, std::vector<OverlayQuad>& out);

// Code points of UTF-8 text; a malformed byte reads as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view utf8);

}  // namespace engine
