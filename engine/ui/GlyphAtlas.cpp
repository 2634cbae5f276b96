/*
 * Packs glyph bitmaps into rows, called shelves, of one atlas and remembers where each went. Get
 * returns a known glyph at once; otherwise it rasterises it, asks Reserve for a place and copies
 * the pixels in. When Reserve finds none, full_ is set and the next BeginFrame clears everything,
 * so BeginFrame belongs before a frame's first Get.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr int kStartHeight = 256;
constexpr int kPadding = 1;  // keeps filtered sampling from bleeding into the neighbours
}  // namespace

void GlyphAtlas::BeginFrame() {
  if (atlas_.width != kWidth || full_) Clear();
}

void GlyphAtlas::Clear() {
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  full_ = false;
  ++generation_;
  atlas_.width = kWidth;
  atlas_.height = kStartHeight;
  atlas_.alpha.assign(static_cast<size_t>(kWidth) * kStartHeight, 0);
  ++atlas_.version;
}

bool GlyphAtlas::Reserve(int width, int height, int& x, int& y) {
  // With shelfX_ at 1000, a width of 30 would pass 1024, so a new shelf opens below the tallest
  // glyph of this one.
  if (shelfX_ + width > kWidth) {
    shelfY_ += shelfHeight_;
    shelfX_ = shelfHeight_ = 0;
  }
  while (shelfY_ + height > atlas_.height) {
    if (atlas_.height >= kMaxHeight) return false;
    // Rows are appended at the end, so every glyph already placed keeps its pixels.
    atlas_.height = std::min(atlas_.height * 2, kMaxHeight);
    atlas_.alpha.resize(static_cast<size_t>(kWidth) * atlas_.height, 0);
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width;
  shelfHeight_ = std::max(shelfHeight_, height);
  return true;
}

const AtlasGlyph& GlyphAtlas::Get(const FontFace& face, int pixelSize, int glyph) {
  const Key key{face.Id(), pixelSize, glyph};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  if (atlas_.width != kWidth) Clear();

  const GlyphBitmap bitmap = face.Rasterise(glyph, face.ScaleFor(static_cast<float>(pixelSize)));
  AtlasGlyph g;
  g.width = bitmap.width;
  g.height = bitmap.height;
  g.left = bitmap.left;
  g.top = bitmap.top;
  // Such a glyph could never fit, so it is cached as unplaced; marking the atlas full for it would
  // clear the cache after each frame that used it.
  const bool tooBig = g.width + kPadding > kWidth || g.height + kPadding > kMaxHeight;
  if (g.width > 0 && !tooBig) {
    if (!Reserve(g.width + kPadding, g.height + kPadding, g.x, g.y)) {
      full_ = true;
      static const AtlasGlyph none;
      return none;  // not kept: it gets its place once the cache starts afresh
    }
    for (int row = 0; row < g.height; ++row)
      std::memcpy(&atlas_.alpha[static_cast<size_t>(g.y + row) * kWidth + g.x],
                  &bitmap.alpha[static_cast<size_t>(row) * g.width], g.width);
    g.placed = true;
    ++atlas_.version;
  }
  // The map keeps references valid as it grows; Clear ends them.
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
