/*
 * Loads a font from bytes and answers for its glyphs through FreeType: index, advance, kerning and
 * grey bitmap. Open finds a live face for the path, or reads the file and constructs one; the
 * constructor refuses bytes without scalable outlines and copies out the line metrics. Each face
 * owns its own FreeType library, and the glyph calls take its lock because they work on the one
 * FT_Face and its glyph slot.
 */
#include "engine/ui/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>

#include "engine/core/Quote.h"

namespace engine {

struct FontFace::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // A face is one FreeType object with one current size: one user at a time.
  mutable std::mutex lock;
  // The face goes first because it belongs to the library; either may be null when the constructor
  // threw part way.
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {

// Fonts far beyond any real one are refused before they are read whole.
constexpr std::streamoff kMaxFontBytes = 64 << 20;

std::vector<unsigned char> ReadAll(const std::string& path) {
  // Opening at the end makes tellg give the size, so the limit is tested before the buffer is
  // allocated.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("font file " + Quote(path) + " cannot be read");
  const std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxFontBytes)
    throw std::runtime_error("font file " + Quote(path) + " is not a font of a sane size");
  in.seekg(0);
  std::vector<unsigned char> data(static_cast<size_t>(size));
  if (!in.read(reinterpret_cast<char*>(data.data()), size))
    throw std::runtime_error("font file " + Quote(path) + " cannot be read");
  return data;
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
  // Held through the read and parse, so two threads asking for one path cannot load it twice. An
  // expired entry gives a null lock() and is overwritten below.
  std::lock_guard lock(mutex);
  if (auto face = open[path].lock()) return face;
  std::shared_ptr<FontFace> face(new FontFace(path, ReadAll(path)));
  open[path] = face;
  return face;
}

std::shared_ptr<FontFace> FontFace::FromBytes(std::vector<unsigned char> data) {
  return std::shared_ptr<FontFace>(new FontFace("<bytes>", std::move(data)));
}

// FreeType reads data_ in place for as long as the face lives. data_ is declared before impl_, so
// it is destroyed after it; keep that order. A throw in here still frees what was opened, as impl_
// is already built.
FontFace::FontFace(std::string path, std::vector<unsigned char> data)
    : path_(std::move(path)), id_(NextId()), data_(std::move(data)), impl_(new Impl) {
  const std::string bad = "font file " + Quote(path_) + " is not a font FreeType can read";
  if (FT_Init_FreeType(&impl_->library) != 0) throw std::runtime_error(bad);
  if (data_.empty() ||
      FT_New_Memory_Face(impl_->library, data_.data(), static_cast<FT_Long>(data_.size()), 0,
                         &impl_->face) != 0)
    throw std::runtime_error(bad);
  const FT_Face face = impl_->face;
  // Only outline fonts scale to every size the screens ask for.
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
    throw std::runtime_error("font file " + Quote(path_) + " holds no scalable outlines");
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  ascent_ = face->ascender;
  descent_ = face->descender;
  // The descender is normally negative, so height 2400 with ascender 1900 and descender -400
  // leaves a gap of 100; a height below their span counts as 0.
  lineGap_ = face->height - (face->ascender - face->descender);
  if (lineGap_ < 0) lineGap_ = 0;
}

FontFace::~FontFace() = default;

float FontFace::ScaleFor(float pixels) const {
  return pixels / static_cast<float>(impl_->face->units_per_EM);
}

int FontFace::GlyphIndex(uint32_t codepoint) const {
  std::lock_guard hold(impl_->lock);
  return static_cast<int>(FT_Get_Char_Index(impl_->face, codepoint));
}

int FontFace::Advance(int glyph) const {
  std::lock_guard hold(impl_->lock);
  FT_Fixed advance = 0;
  if (FT_Get_Advance(impl_->face, static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE, &advance) != 0)
    return 0;
  return static_cast<int>(advance);
}

int FontFace::Kerning(int glyph, int next) const {
  std::lock_guard hold(impl_->lock);
  if (!FT_HAS_KERNING(impl_->face)) return 0;
  FT_Vector delta{};
  if (FT_Get_Kerning(impl_->face, static_cast<FT_UInt>(glyph), static_cast<FT_UInt>(next),
                     FT_KERNING_UNSCALED, &delta) != 0)
    return 0;
  return static_cast<int>(delta.x);
}

GlyphBitmap FontFace::Rasterise(int glyph, float scale) const {
  GlyphBitmap b;
  std::lock_guard hold(impl_->lock);
  const FT_Face face = impl_->face;
  // The size in 26.6 points at 72 dpi is the size in pixels per em.
  const double ppem = double(scale) * face->units_per_EM;
  // Written as a negation so that NaN is refused too; the caller then gets an empty bitmap.
  if (!(ppem > 0) || ppem > 4096) return b;
  if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72) != 0 ||
      FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), FT_LOAD_DEFAULT) != 0 ||
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
    return b;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return b;
  b.width = static_cast<int>(bitmap.width);
  b.height = static_cast<int>(bitmap.rows);
  b.left = face->glyph->bitmap_left;
  // FreeType counts bitmap_top upwards from the baseline, while y grows down here.
  b.top = -face->glyph->bitmap_top;
  b.alpha.resize(static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
  for (int row = 0; row < b.height; ++row) {
    // A negative pitch means rows stored bottom up, so row 0 is taken from the end of the buffer.
    // Copying row by row drops the padding of a pitch wider than the bitmap.
    const unsigned char* from =
        bitmap.pitch >= 0 ? bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch
                          : bitmap.buffer + static_cast<ptrdiff_t>(b.height - 1 - row) * -bitmap.pitch;
    std::copy(from, from + b.width, b.alpha.begin() + static_cast<ptrdiff_t>(row) * b.width);
  }
  return b;
}

}  // namespace engine
