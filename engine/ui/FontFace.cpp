/*
 * Reads font files into memory and answers metric and glyph queries through stb_truetype. Open
 * hands out faces from a table of weak references keyed by path, and the constructor parses the
 * first font in the data or throws. The stb info points into the bytes it was given, so data_ must
 * stay unchanged for as long as impl_ is used. Metrics come back in font units, and the factor
 * from ScaleFor turns them into pixels.
 */
#include "engine/ui/FontFace.h"

#include <stb/stb_truetype.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>

namespace engine {

struct FontFace::Impl {
  stbtt_fontinfo info;
};

namespace {

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("font file '" + path + "' cannot be read");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint64_t NextId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::Open(const std::string& path) {
  // Faces are kept while anything uses them; a second font naming the same file shares it.
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<FontFace>> open;
  // The lock is held through the file read, so two threads asking for the same path cannot both
  // load it.
  std::lock_guard lock(mutex);
  if (auto face = open[path].lock()) return face;
  std::shared_ptr<FontFace> face(new FontFace(path, ReadAll(path)));
  // Stored only once construction has succeeded; after a throw the entry stays empty and the next
  // call tries the file again.
  open[path] = face;
  return face;
}

FontFace::FontFace(std::string path, std::vector<unsigned char> data)
    : path_(std::move(path)), id_(NextId()), data_(std::move(data)), impl_(new Impl) {
  // stb_truetype is given no length, so empty data is turned away before it reads a header.
  const int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl_->info, data_.data(), offset))
    throw std::runtime_error("font file '" + path_ + "' is not a TrueType font");
  stbtt_GetFontVMetrics(&impl_->info, &ascent_, &descent_, &lineGap_);
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
FontFace::~FontFace() = default;

float FontFace::ScaleFor(float pixels) const {
  return stbtt_ScaleForMappingEmToPixels(&impl_->info, pixels);
}

int FontFace::GlyphIndex(uint32_t codepoint) const {
  return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
}

int FontFace::Advance(int glyph) const {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
  return advance;
}

int FontFace::Kerning(int glyph, int next) const {
  return stbtt_GetGlyphKernAdvance(&impl_->info, glyph, next);
}

GlyphBitmap FontFace::Rasterise(int glyph, float scale) const {
  GlyphBitmap b;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The box is relative to the pen with y down: y0 = -12 and y1 = 3 give a height of 15 and a top
  // of -12.
  stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
  b.width = x1 - x0;
  b.height = y1 - y0;
  b.left = x0;
  b.top = y0;
  if (b.width <= 0 || b.height <= 0) {
    b.width = b.height = 0;
    return b;
  }
  b.alpha.assign(static_cast<size_t>(b.width) * b.height, 0);
  stbtt_MakeGlyphBitmap(&impl_->info, b.alpha.data(), b.width, b.height, b.width, scale, scale,
                        glyph);
  return b;
}

}  // namespace engine
