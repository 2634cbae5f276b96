#pragma once
// The root of a UI: everything below it is laid out in its reference units and drawn over the
// 3D view. The reference resolution is scaled to the screen by a blend of the width and height
// ratios, so a layout made for a portrait phone keeps its proportions on other screens.
// Several canvases draw by sort order (higher on top; equal orders in scene order).
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  // 0 scales by the width ratio, 1 by the height ratio; in between a logarithmic blend.
  float matchWidthOrHeight = 0;
  int sortOrder = 0;

  // Screen pixels per reference unit for a screen of this size.
  float ScaleFactor(Vec2 screenSize) const;
  float ScaleFactor() const;  // for the current screen
  // The screen in reference units: the rect its top-level UI objects are anchored in.
  UiRect ReferenceRect(Vec2 screenSize) const;
  Vec2 ScreenSize() const;  // the world's screen, in pixels

  void Awake() override;
  void OnDestroy() override;

  static void Fields(FieldList<Canvas>& f) {
    f.Add("referenceResolution", &Canvas::referenceResolution);
    f.Add("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    f.Add("sortOrder", &Canvas::sortOrder);
  }
};

}  // namespace engine
