#pragma once
// Turns the UI into the overlay's quad list at the end of every frame: the active canvases in
// drawing order, their images and texts (glyphs from the shared atlas), then the busy
// spinner on top. Needs no renderer; the renderer only reads the result.
#include "engine/core/World.h"
#include "engine/render/Overlay2D.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Image;
class Text;

class UiOverlay : public WorldSystem {
 public:
  explicit UiOverlay(World& world);
  void FrameEnd() override { Rebuild(); }
  // Replaces the overlay's quads with the UI as it stands now.
  void Rebuild();
  const GlyphAtlas& Glyphs() const { return glyphs_; }

 private:
  void DrawImage(const Image& image, const UiFrame& frame);
  void DrawText(const Text& text, const UiNode& node);
  void FinishTexture(size_t firstQuad);

  World& world_;
  Overlay2D& overlay_;
  GlyphAtlas glyphs_;
  bool pointSampling_ = false;
};

}  // namespace engine
