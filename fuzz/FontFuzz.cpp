// Fuzzes the font reader with the bytes of a font file: whatever they hold, a face is either
// refused with an exception or answers metrics, glyph indices, advances, kerning and bitmaps
// from within its bytes.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/ui/FontFace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::shared_ptr<engine::FontFace> face;
  try {
    face = engine::FontFace::FromBytes(std::vector<unsigned char>(data, data + size));
  } catch (const std::runtime_error&) {
    return 0;
  }
  int previous = 0;
  for (uint32_t codepoint : {0x41u, 0x67u, 0x30u, 0xe9u, 0x20acu}) {
    const int glyph = face->GlyphIndex(codepoint);
    (void)face->Advance(glyph);
    (void)face->Kerning(previous, glyph);
    for (float pixels : {9.0f, 40.0f}) {
      const engine::GlyphBitmap bitmap = face->Rasterise(glyph, face->ScaleFor(pixels));
      if (bitmap.alpha.size() != size_t(bitmap.width) * size_t(bitmap.height)) __builtin_trap();
    }
    previous = glyph;
  }
  return 0;
}
