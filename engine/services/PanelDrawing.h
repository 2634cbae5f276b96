#pragma once
// Small drawing helpers for the platform's own panels (the house ad, the review dialog), which
// draw straight into the overlay's top layer rather than through scene UI.
#include <string_view>

#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiRect.h"

namespace engine {

void FillRect(UiOverlay& overlay, const UiRect& rect, Color color);
void DrawLabel(UiOverlay& overlay, std::string_view text, const UiRect& rect, float pixelSize,
               Color color, TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);
// A rect of `size` centred on `centre`.
UiRect RectAround(Vec2 centre, Vec2 size);

}  // namespace engine
