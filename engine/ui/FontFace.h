#pragma once
// One font face read from a file and rasterised through FreeType, which checks every table
// against the file (a font a scene names is outside input) and hints glyphs for sharp small
// text. Faces are shared by path while anything uses them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;       // pixels from the pen to the bitmap's top left; y grows down
  std::vector<uint8_t> alpha;  // rows from the top
};

class FontFace {
 public:
  // Reads and checks the file; throws std::runtime_error naming the path when it cannot.
  static std::shared_ptr<FontFace> Open(const std::string& path);
  // A face from bytes in memory (a font under test), not shared.
  static std::shared_ptr<FontFace> FromBytes(std::vector<unsigned char> data);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& Path() const { return path_; }
  uint64_t Id() const { return id_; }  // unique in the process, unlike an address

  // Scale from font units to pixels for a font size of `pixels` per em.
  float ScaleFor(float pixels) const;
  // In font units: distance above the baseline, below it (negative) and the extra line gap.
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  int LineGap() const { return lineGap_; }
  // 0 when the face lacks the character.
  int GlyphIndex(uint32_t codepoint) const;
  int Advance(int glyph) const;            // font units
  int Kerning(int glyph, int next) const;  // font units
  GlyphBitmap Rasterise(int glyph, float scale) const;

 private:
  struct Impl;
  FontFace(std::string path, std::vector<unsigned char> data);
  std::string path_;
  uint64_t id_;
  std::vector<unsigned char> data_;
  std::unique_ptr<Impl> impl_;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace engine
