/*
 * Turns a UTF-8 string into positioned glyph quads. LayOutText decodes the bytes to code points,
 * BreakLines maps those to glyphs and splits them into lines, and EmitLine walks each line with a
 * pen, fetching bitmaps from the atlas. Metrics carries the face and its scale through these
 * steps, so breaking, aligning and drawing agree on the advances. Screen y grows upwards, so later
 * lines get a smaller y.
 */
#include "engine/ui/TextLayout.h"

#include <cmath>

namespace engine {

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
  constexpr uint32_t kReplacement = 0xFFFD;
  std::vector<uint32_t> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    uint32_t cp = b;
    if (b >= 0x80) {
      if ((b & 0xE0) == 0xC0) {
        extra = 1, cp = b & 0x1F;
      } else if ((b & 0xF0) == 0xE0) {
        extra = 2, cp = b & 0x0F;
      } else if ((b & 0xF8) == 0xF0) {
        extra = 3, cp = b & 0x07;
      } else {
        extra = -1;
      }
    }
    // A sequence cut off by the end of the string fails here, before the loop could read past it.
    bool ok = extra >= 0 && i + extra < s.size();
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    for (int k = 1; ok && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Only the lead byte is skipped, so a valid character right behind a broken one is still
    // decoded.
    if (!ok) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

namespace {

struct Metrics {
  const FontFace& face;
  float scale;
  // A previous index of 0 means no kerning; callers pass it for the first glyph of a line.
  float Advance(int glyph, int previous) const {
    float a = face.Advance(glyph) * scale;
    if (previous > 0) a += face.Kerning(previous, glyph) * scale;
    return a;
  }
};

struct Glyph {
  int index;
  bool space;
};
using Line = std::vector<Glyph>;

// Width up to the last visible glyph: trailing spaces do not shift an aligned line.
float VisibleWidth(const Line& line, const Metrics& m) {
  size_t end = line.size();
  while (end > 0 && line[end - 1].space) --end;
  float w = 0;
  for (size_t i = 0; i < end; ++i) w += m.Advance(line[i].index, i ? line[i - 1].index : 0);
  return w;
}

// Greedy filling: a line ends before the glyph that would cross the edge, at the last space
// when the line has one, otherwise right there.
void BreakParagraph(const Line& paragraph, float width, const Metrics& m, std::vector<Line>& out) {
  Line line;
  float pen = 0;
  for (const Glyph& g : paragraph) {
    const float advance = m.Advance(g.index, line.empty() ? 0 : line.back().index);
    // Spaces never cause a break and may hang past the edge. The line must hold something already,
    // so a glyph wider than the rect still gets placed. Width 0 turns wrapping off.
    if (width > 0 && !g.space && !line.empty() && pen + advance > width) {
      // For "ab cd" with the edge crossed at d, cut is 3: "ab " is finished, c moves to the new
      // line and d joins it.
      size_t cut = line.size();
      while (cut > 0 && !line[cut - 1].space) --cut;
      Line rest;
      if (cut > 0) {
        rest.assign(line.begin() + static_cast<long>(cut), line.end());
        line.resize(cut);
      }
      out.push_back(std::move(line));
      line = std::move(rest);
      // The carried glyphs are measured afresh, as the first of them no longer has the space
      // before it to kern against.
      pen = 0;
      for (size_t i = 0; i < line.size(); ++i)
        pen += m.Advance(line[i].index, i ? line[i - 1].index : 0);
      pen += m.Advance(g.index, line.empty() ? 0 : line.back().index);
      line.push_back(g);
      continue;
    }
    pen += advance;
    line.push_back(g);
  }
  // An empty paragraph still yields one empty line, which is what gives a blank line its height.
  out.push_back(std::move(line));
}

std::vector<Line> BreakLines(const std::vector<uint32_t>& text, float width, const Metrics& m) {
  std::vector<Line> lines;
  Line paragraph;
  auto flush = [&] {
    BreakParagraph(paragraph, width, m, lines);
    paragraph.clear();
  };
  for (uint32_t cp : text) {
    if (cp == '\n') {
      flush();
      continue;
    }
    if (cp == '\r') continue;
    const bool space = cp == ' ' || cp == '\t';
    paragraph.push_back({m.face.GlyphIndex(space ? ' ' : cp), space});
  }
  // The text after the last newline is a paragraph too, so there is at least one line, and
  // lines.size() - 1 in LayOutText cannot wrap.
  flush();
  return lines;
}

void EmitLine(const Line& line, Vec2 pen, int pixelSize, const TextStyle& style, const Metrics& m,
              GlyphAtlas& atlas, std::vector<OverlayQuad>& out) {
  const float baseline = std::round(pen.y);
  for (size_t i = 0; i < line.size(); ++i) {
    const int previous = i ? line[i - 1].index : 0;
    if (previous > 0) pen.x += m.face.Kerning(previous, line[i].index) * m.scale;
    const AtlasGlyph& g = atlas.Get(m.face, pixelSize, line[i].index);
    if (g.placed) {
      OverlayQuad q;
      // Only the drawn position is rounded; pen.x keeps its fraction, so rounding errors do not
      // add up along the line.
      const float x = std::round(pen.x) + g.left;
      const float top = baseline - g.top;
      q.min = {x, top - g.height};
      q.max = {x + g.width, top};
      // Atlas rows run downwards, so the quad's bottom edge takes the bitmap's last row.
      q.uvMin = {static_cast<float>(g.x), static_cast<float>(g.y + g.height)};
      q.uvMax = {static_cast<float>(g.x + g.width), static_cast<float>(g.y)};
      q.color = style.color;
      q.textured = true;
      out.push_back(q);
    }
    pen.x += m.face.Advance(line[i].index) * m.scale;
  }
}

}  // namespace

void LayOutText(std::string_view utf8, const TextStyle& style, const UiRect& rect,
                GlyphAtlas& atlas, std::vector<OverlayQuad>& out) {
  if (!style.face || utf8.empty()) return;
  const int pixelSize = static_cast<int>(std::lround(style.pixelSize));
  if (pixelSize < 1) return;
  const Metrics m{*style.face, style.face->ScaleFor(static_cast<float>(pixelSize))};
  const float ascent = m.face.Ascent() * m.scale;
  const float descent = m.face.Descent() * m.scale;
  const float lineHeight = (ascent - descent + m.face.LineGap() * m.scale) * style.lineSpacing;

  const std::vector<Line> lines = BreakLines(DecodeUtf8(utf8), style.wrap ? rect.Width() : 0, m);
  // The first line takes no gap or spacing. With ascent 30, descent -10, no gap and spacing 1.5,
  // lineHeight is 60 and two lines take 100.
  const float blockHeight = ascent - descent + (lines.size() - 1) * lineHeight;
  const float vertical = VerticalFraction(style.alignment);
  // Fraction 1 puts the block's top on the rect's top, 0 its bottom on the rect's bottom. A block
  // of 100 centred in a rect from 0 to 200 has its top at 150.
  const float top = rect.min.y + blockHeight + (rect.Height() - blockHeight) * vertical;
  const float horizontal = HorizontalFraction(style.alignment);
  for (size_t i = 0; i < lines.size(); ++i) {
    const float width = VisibleWidth(lines[i], m);
    const Vec2 pen{rect.min.x + (rect.Width() - width) * horizontal,
                   top - ascent - static_cast<float>(i) * lineHeight};
    EmitLine(lines[i], pen, pixelSize, style, m, atlas, out);
  }
}

}  // namespace engine
