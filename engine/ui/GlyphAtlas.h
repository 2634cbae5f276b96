#pragma once
// Glyphs rasterised on first use into the overlay's single-channel atlas, one copy per face,
// pixel size and glyph. The atlas grows (in height) as needed; once it is at its largest and
// full, the glyphs that did not fit are left out for that frame and the whole cache starts
// afresh with the next one.
#include <cstdint>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/Overlay2D.h"
#include "engine/ui/FontFace.h"

namespace engine {

struct AtlasGlyph {
  bool placed = false;  // false: nothing to draw (a space, or no room)
  int x = 0, y = 0;     // atlas pixels of the bitmap's top left
  int width = 0, height = 0;
  int left = 0, top = 0;  // from the pen to the bitmap's top left, y down
};

class GlyphAtlas {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kMaxHeight = 4096;

  explicit GlyphAtlas(OverlayAtlas& atlas) : atlas_(atlas) {}
  // Starts a frame's drawing; starts the cache afresh if the last frame ran out of room.
  void BeginFrame();
  const AtlasGlyph& Get(const FontFace& face, int pixelSize, int glyph);
  bool RanOutOfRoom() const { return full_; }
  size_t GlyphCount() const { return glyphs_.size(); }
  // Changes whenever the cache starts afresh, so a place handed out before is no longer good.
  uint64_t Generation() const { return generation_; }

 private:
  struct Key {
    uint64_t face;
    int pixelSize, glyph;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<uint64_t>()(k.face * 1000003u ^ (uint64_t(k.pixelSize) << 32) ^
                                   uint64_t(uint32_t(k.glyph)));
    }
  };
  bool Reserve(int width, int height, int& x, int& y);
  void Clear();

  OverlayAtlas& atlas_;
  std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool full_ = false;
  uint64_t generation_ = 0;
};

}  // namespace engine
