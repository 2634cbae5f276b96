#include "engine/ui/UiOverlay.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine {

UiOverlay::UiOverlay(World& world)
    : world_(world), overlay_(world.GetSystem<Overlay2D>()), glyphs_(overlay_.atlas) {}

namespace {

// A negative scale flips a rect; quads always run from min to max.
UiRect Ordered(const UiRect& r) {
  return {glm::min(r.min, r.max), glm::max(r.min, r.max)};
}

}  // namespace

void UiOverlay::Rebuild() {
  // A frame that runs the atlas out of room is drawn again on a fresh atlas, so no glyph is
  // missing from what is shown.
  for (int attempt = 0; attempt < 2; ++attempt) {
    overlay_.quads.clear();
    pointSampling_ = false;
    glyphs_.BeginFrame();
    const Vec2 screen = ScreenSizeOf(world_);
    for (const UiNode& node : CollectUi(world_, screen))
      for (auto& component : node.object->Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(component.get()))
          DrawImage(*image, node.frame);
        else if (auto* text = dynamic_cast<const Text*>(component.get()))
          DrawText(*text, node);
      }
    for (size_t i = 0; i < topLayers_.size(); ++i) topLayers_[i](*this);
    if (!glyphs_.RanOutOfRoom()) break;
  }
  FinishTexture(0);
}

void UiOverlay::DrawImage(const Image& image, const UiFrame& frame) {
  OverlayQuad q;
  const UiRect r = Ordered(frame.Screen());
  q.min = r.min;
  q.max = r.max;
  q.color = image.color;
  if (const Button* button = image.Owner().GetComponent<Button>()) q.color *= button->Tint();
  if (image.type == ImageType::Filled) {
    const float fill = Clamp01(image.fillAmount);
    if (fill <= 0) return;
    switch (image.fillMethod) {
      case FillMethod::Radial360:
        q.radialFill = fill;
        break;
      case FillMethod::Horizontal:
        q.max.x = q.min.x + (q.max.x - q.min.x) * fill;
        break;
      case FillMethod::Vertical:
        q.max.y = q.min.y + (q.max.y - q.min.y) * fill;
        break;
    }
  }
  overlay_.quads.push_back(q);
}

void UiOverlay::DrawText(const Text& text, const UiNode& node) {
  const Font* font = text.DrawFont();
  if (!font || text.text.empty()) return;
  TextStyle style;
  style.face = &font->Face(text.bold);
  style.pixelSize = text.fontSize * std::abs(node.frame.scale.y);
  style.alignment = text.alignment;
  style.wrap = text.wrap;
  style.lineSpacing = text.lineSpacing;
  style.color = text.color;
  pointSampling_ = pointSampling_ || font->PointSampling();
  LayOutText(text.text, style, Ordered(node.frame.Screen()), glyphs_, overlay_.quads);
}

void UiOverlay::AddText(std::string_view text, TextStyle style, const UiRect& rect) {
  if (!style.face) {
    const std::shared_ptr<Font> font = Font::Default();
    if (!font) return;
    style.face = &font->Face(false);
  }
  LayOutText(text, style, Ordered(rect), glyphs_, overlay_.quads);
}

void UiOverlay::FinishTexture(size_t firstQuad) {
  OverlayAtlas& atlas = overlay_.atlas;
  // The atlas may have grown while the frame was laid out; fractions are taken at its final size.
  const Vec2 size{static_cast<float>(atlas.width), static_cast<float>(atlas.height)};
  for (size_t i = firstQuad; i < overlay_.quads.size(); ++i) {
    OverlayQuad& q = overlay_.quads[i];
    if (!q.textured) continue;
    q.uvMin /= size;
    q.uvMax /= size;
  }
  atlas.pointSampling = pointSampling_;
}

}  // namespace engine
