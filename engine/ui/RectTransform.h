#pragma once
// Placement of a UI object inside its parent's rect, in the canvas's reference units. The
// anchors are fractions of the parent rect; where they coincide the object has the fixed size
// `sizeDelta`, where they differ it stretches with the parent and `sizeDelta` is added to the
// stretched size. `anchoredPosition` moves the pivot away from the anchor point it would sit
// on. The object's local scale (x, y) scales it and its subtree about the pivot, and its turn
// about the screen axis (z) turns them about the pivot (a dial's needle); its position plays
// no part. Sliders and scroll bars are meant to lie unturned.
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  Vec2 anchoredPosition{0, 0};

  // The rect as laid out on the current screen: pixels, origin at the bottom left. An object
  // that is not under a canvas has an empty rect at the origin.
  UiRect ScreenRect() const;
  // The same for a screen of the given size.
  UiRect ScreenRect(Vec2 screenSize) const;
  // The object's own size in reference units, given its parent's size.
  Vec2 SizeIn(Vec2 parentSize) const;
  // Makes the object fill its parent exactly.
  void Stretch();
  // Anchors the object between fractions lo..hi of its parent along axis 0 (x) or 1 (y),
  // across the whole parent on the other axis (how fills and handles follow a value).
  void SpanAlong(int axis, float lo, float hi);

  static void Fields(FieldList<RectTransform>& f) {
    f.Add("anchorMin", &RectTransform::anchorMin);
    f.Add("anchorMax", &RectTransform::anchorMax);
    f.Add("pivot", &RectTransform::pivot);
    f.Add("sizeDelta", &RectTransform::sizeDelta);
    f.Add("anchoredPosition", &RectTransform::anchoredPosition);
  }
};

}  // namespace engine
