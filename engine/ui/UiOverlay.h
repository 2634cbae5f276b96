#pragma once
// Turns the UI into the overlay's quad list at the end of every frame: the active canvases in
// drawing order, their images and texts (glyphs from the shared atlas), then the top layers
// (the platform's panels, the busy spinner) over everything. Needs no renderer; the renderer
// only reads the result.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Overlay2D.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Image;
class Text;

class UiOverlay : public WorldSystem {
 public:
  explicit UiOverlay(World& world);
  void FrameEnd() override {
    if (rebuildEachFrame_) Rebuild();
  }
  // Replaces the overlay's quads with the UI as it stands now.
  void Rebuild();
  // A run that draws only now and then (headless, for its screenshots) turns the rebuild at
  // every frame's end off and calls Rebuild() before it draws.
  void SetRebuildEachFrame(bool on) { rebuildEachFrame_ = on; }
  const GlyphAtlas& Glyphs() const { return glyphs_; }
  // How many times a text component's glyphs were laid out: a text that stays as it was is
  // laid out once, not on every rebuild.
  uint64_t TextLayouts() const { return textLayouts_; }

  // Drawn over the whole UI every frame, in the order added, for as long as the world lives.
  using TopLayer = std::function<void(UiOverlay&)>;
  void AddTopLayer(TopLayer layer) { topLayers_.push_back(std::move(layer)); }
  // What a top layer draws with: plain quads, and text laid out in a screen rect (the default
  // font when the style names no face).
  void AddQuad(const OverlayQuad& quad) { overlay_.quads.push_back(quad); }
  void AddText(std::string_view text, TextStyle style, const UiRect& rect);
  std::vector<OverlayQuad>& Quads() { return overlay_.quads; }

 private:
  void DrawImage(const Image& image, const UiFrame& frame);
  void DrawText(const Text& text, const UiNode& node);
  void FinishTexture(size_t firstQuad);
  // A text's glyphs as last laid out: kept while its string, face, size, alignment, wrapping,
  // line spacing and rect stay the same and the atlas keeps its glyphs where they were.
  struct LaidOutText {
    std::string text;
    TextStyle style;
    UiRect rect;
    uint64_t atlasGeneration = 0;
    uint64_t lastUsed = 0;
    std::vector<OverlayQuad> glyphs;
    bool SameLayout(std::string_view t, const TextStyle& s, const UiRect& r,
                    uint64_t generation) const;
  };
  const std::vector<OverlayQuad>& GlyphsOf(const Text& text, const TextStyle& style,
                                           const UiRect& rect);
  void ForgetUnusedLayouts();

  World& world_;
  Overlay2D& overlay_;
  GlyphAtlas glyphs_;
  bool pointSampling_ = false;
  bool rebuildEachFrame_ = true;
  std::vector<TopLayer> topLayers_;
  std::vector<OverlayQuad> glyphCopy_;  // scratch for text outlines and shadows
  std::unordered_map<const Text*, LaidOutText> laidOut_;
  uint64_t rebuilds_ = 0;
  uint64_t textLayouts_ = 0;
};

}  // namespace engine
