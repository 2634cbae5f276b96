/*
 * Builds a single overlay quad or styled text per call and keeps nothing between calls.
 */
#include "engine/services/PanelDrawing.h"

#include "engine/ui/Font.h"

namespace engine {

void FillRect(UiOverlay& overlay, const UiRect& rect, Color color) {
  OverlayQuad q;
  q.min = rect.min;
  q.max = rect.max;
  q.color = color;
  overlay.AddQuad(q);
}

void DrawLabel(UiOverlay& overlay, std::string_view text, const UiRect& rect, float pixelSize,
               Color color, TextAnchor alignment, bool bold) {
  const std::shared_ptr<Font> font = Font::Default();
  // Without a default font the label is left out, while rectangles still draw.
  if (!font) return;
  TextStyle style;
  style.face = &font->Face(bold);
  style.pixelSize = pixelSize;
  style.alignment = alignment;
  style.color = color;
  overlay.AddText(text, style, rect);
}

// Centre (100, 50) and size (40, 20) give corners (80, 40) and (120, 60).
UiRect RectAround(Vec2 centre, Vec2 size) {
  return {centre - size * 0.5f, centre + size * 0.5f};
}

}  // namespace engine
