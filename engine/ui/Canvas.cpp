#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiOverlay.h"

namespace engine {

DASHPILE_COMPONENT(Canvas)

float Canvas::ScaleFactor(Vec2 screenSize) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  if (screenSize.x <= 0 || screenSize.y <= 0) return 1;
  // Blending the logarithms keeps a screen twice as wide and half as tall at scale 1 for
  // match 0.5, which a plain average of the ratios would not.
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  return std::exp2(Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
}

float Canvas::ScaleFactor() const {
  return ScaleFactor(ScreenSize());
}

UiRect Canvas::ReferenceRect(Vec2 screenSize) const {
  return {{0, 0}, screenSize / ScaleFactor(screenSize)};
}

Vec2 Canvas::ScreenSize() const {
  return ScreenSizeOf(GetWorld());
}

void Canvas::Awake() {
  // The UI's systems exist from the first canvas on, so the pointer is routed and the overlay
  // drawn without the game asking.
  GetWorld().GetSystem<EventSystem>();
  GetWorld().GetSystem<UiOverlay>();
  GetWorld().GetSystem<CanvasList>().MarkChanged();
}

void Canvas::OnDestroy() {
  if (CanvasList* list = GetWorld().FindSystem<CanvasList>()) list->MarkChanged();
}

}  // namespace engine
