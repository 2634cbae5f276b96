/*
 * Rebuild walks the UI nodes in drawing order and appends quads for images and texts, then runs
 * the top layers, so list order is paint order. Text layouts are kept between rebuilds and copied
 * into the list, with colour, effects and turn applied to each use. Texture coordinates stay in
 * atlas pixels until FinishTexture, which must come last, when the atlas has stopped growing.
 * Sampling mode is gathered over the frame and set once for the whole atlas.
 */
#include "engine/ui/UiOverlay.h"

#include <algorithm>
#include <cmath>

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
  ++rebuilds_;
  // A frame that runs the atlas out of room is drawn again on a fresh atlas, so no glyph is
  // missing from what is shown.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Each attempt starts from nothing, or the second would draw everything twice. Top layers run
    // again too, so one may be called twice in a single rebuild.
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
  ForgetUnusedLayouts();
}

// Colour is left out on purpose: it moves no glyph, so a fading text keeps its layout and GlyphsOf
// only recolours it.
bool UiOverlay::LaidOutText::SameLayout(std::string_view t, const TextStyle& s, const UiRect& r,
                                        uint64_t generation) const {
  return atlasGeneration == generation && text == t && style.face == s.face &&
         style.pixelSize == s.pixelSize && style.alignment == s.alignment &&
         style.wrap == s.wrap && style.lineSpacing == s.lineSpacing && rect.min == r.min &&
         rect.max == r.max;
}

// The key is just the component's address, so the entry is trusted only after comparing what the
// layout was made from. The result refers into the cache, and callers copy from it before changing
// quads.
const std::vector<OverlayQuad>& UiOverlay::GlyphsOf(const Text& text, const TextStyle& style,
                                                    const UiRect& rect) {
  LaidOutText& entry = laidOut_[&text];
  entry.lastUsed = rebuilds_;
  if (!entry.SameLayout(text.text, style, rect, glyphs_.Generation())) {
    ++textLayouts_;
    entry.glyphs.clear();
    LayOutText(text.text, style, rect, glyphs_, entry.glyphs);
    // Taken after the layout: a layout that started the atlas afresh holds places in the new one.
    entry.atlasGeneration = glyphs_.Generation();
    entry.text = text.text;
    entry.style = style;
    entry.rect = rect;
  }
  for (OverlayQuad& q : entry.glyphs) q.color = style.color;
  return entry.glyphs;
}

void UiOverlay::ForgetUnusedLayouts() {
  // An entry not touched in this rebuild belongs to a text that was hidden, emptied or removed; it
  // is laid out again if it returns.
  std::erase_if(laidOut_, [&](const auto& entry) { return entry.second.lastUsed != rebuilds_; });
}

namespace {

// A frame's scale for lengths that must stay round (radii, widths).
float EvenScale(const UiFrame& frame) {
  // The smaller size of the two axes, sign dropped: a scale of (2, -3) gives 2.
  return std::min(std::abs(frame.scale.x), std::abs(frame.scale.y));
}

// Glyphs are laid out as if unturned; here every quad from `first` on gets the same pivot, so the
// text turns as one block rather than letter by letter.
void Turn(std::vector<OverlayQuad>& quads, size_t first, const UiFrame& frame) {
  if (frame.angle == 0) return;
  for (size_t i = first; i < quads.size(); ++i) {
    quads[i].angle = frame.angle;
    quads[i].pivot = frame.origin;
  }
}

// The eight directions of a glyph outline.
constexpr float kOutline[8][2] = {{1, 0},
                                  {-1, 0},
                                  {0, 1},
                                  {0, -1},
                                  {0.7071f, 0.7071f},
                                  {-0.7071f, 0.7071f},
                                  {0.7071f, -0.7071f},
                                  {-0.7071f, -0.7071f}};

}  // namespace

void UiOverlay::DrawImage(const Image& image, const UiFrame& frame) {
  OverlayQuad q;
  const UiRect r = Ordered(frame.Unturned());
  q.min = r.min;
  q.max = r.max;
  q.angle = frame.angle;
  q.pivot = frame.origin;
  q.shape = image.shape;
  q.cornerRadius = image.cornerRadius * EvenScale(frame);
  q.lineWidth = image.lineWidth * EvenScale(frame);
  q.color = image.color;
  // A button tints the image on its own object or on a direct child; deeper images keep their
  // colour.
  const Button* button = image.Owner().GetComponent<Button>();
  if (!button && image.Owner().Parent()) button = image.Owner().Parent()->GetComponent<Button>();
  if (button) q.color *= button->Tint();
  if (image.type == ImageType::Filled) {
    const float fill = Clamp01(image.fillAmount);
    // An empty fill adds no quad at all.
    if (fill <= 0) return;
    switch (image.fillMethod) {
      case FillMethod::Radial360:
        q.radialFill = fill;
        break;
      case FillMethod::Horizontal:
        // Fills from the left: a quad from 100 to 300 at 0.25 ends at 150. The vertical case grows
        // from the bottom in the same way.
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
  // Only the vertical scale sizes the glyphs: 40 units at a scale of 1.5 make 60 pixels.
  style.pixelSize = text.fontSize * std::abs(node.frame.scale.y);
  style.alignment = text.alignment;
  style.wrap = text.wrap;
  style.lineSpacing = text.lineSpacing;
  style.color = text.color;
  pointSampling_ = pointSampling_ || font->PointSampling();
  std::vector<OverlayQuad>& quads = overlay_.quads;
  const size_t first = quads.size();
  const std::vector<OverlayQuad>& glyphs = GlyphsOf(text, style, Ordered(node.frame.Unturned()));
  quads.insert(quads.end(), glyphs.begin(), glyphs.end());
  const bool shadow = text.shadowColor.a > 0, outline = text.outlineWidth > 0;
  if (shadow || outline) {
    // The effects go under the glyphs: copies of the laid-out glyphs, moved and recoloured.
    glyphCopy_.assign(quads.begin() + long(first), quads.end());
    // Later quads cover earlier ones, so the glyphs are taken out here and put back last. Ten
    // glyphs with both effects end as 100 quads: 10 of shadow, 80 of outline, 10 of text.
    quads.resize(first);
    const float scale = EvenScale(node.frame);
    auto copyAt = [&](Vec2 offset, Color color) {
      // A shadow of alpha 0.5 under a text of alpha 0.5 is drawn at 0.25.
      color.a *= text.color.a;
      for (OverlayQuad g : glyphCopy_) {
        g.min += offset;
        g.max += offset;
        g.color = color;
        quads.push_back(g);
      }
    };
    if (shadow) copyAt(text.shadowOffset * node.frame.scale, text.shadowColor);
    if (outline)
      for (const auto& d : kOutline)
        copyAt(Vec2(d[0], d[1]) * (text.outlineWidth * scale), text.outlineColor);
    quads.insert(quads.end(), glyphCopy_.begin(), glyphCopy_.end());
  }
  // Comes after the effects are added, so they turn with the glyphs about the same pivot.
  Turn(quads, first, node.frame);
}

// Lays out straight into the quad list on every call, without the cache. With no face named and no
// default font, it draws nothing.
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
    // Pixel 128 in an atlas 512 wide becomes 0.25. A quad must pass here only once, as a second
    // division would shrink it again; cached glyphs keep their pixel values because only the
    // copies are divided.
    q.uvMin /= size;
    q.uvMax /= size;
  }
  atlas.pointSampling = pointSampling_;
}

}  // namespace engine
