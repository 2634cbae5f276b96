#pragma once
// Laying out the UI: where each object under a canvas lands on the screen. Pure arithmetic
// on the scene tree, shared by drawing and pointer hit testing, so both agree and both run
// without any renderer.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

class World;
class Object;
class Canvas;
class RectTransform;

// An object's own coordinate frame: local units (reference units, before scaling) with the
// pivot at 0, and where they land on the screen, turned by `angle` about the pivot.
struct UiFrame {
  Vec2 origin{0, 0};  // screen pixel of the local origin
  Vec2 scale{1, 1};   // screen pixels per local unit
  UiRect local;       // the object's rect in its own units
  float angle = 0;    // radians, counter-clockwise on the screen

  Vec2 ToScreen(Vec2 p) const;
  // The rect on the screen as it would lie unturned (what a turned quad is drawn from).
  UiRect Unturned() const { return {origin + scale * local.min, origin + scale * local.max}; }
  // The screen-aligned bounds of the (possibly turned) rect.
  UiRect Screen() const;
  // Whether a screen point lies on the rect as turned.
  bool Contains(Vec2 p) const;
};

UiFrame CanvasFrame(const Canvas& canvas, Vec2 screenSize);
// The frame of `child` (with its object's local scale and turn) inside its parent's frame. A
// turn under a parent scaled unevenly is taken as if the parent's scale were even.
UiFrame ChildFrame(const UiFrame& parent, const RectTransform& child, Vec2 localScale,
                   float localAngle = 0);
// The frame of any object: walks up to its canvas. Objects without a RectTransform share their
// parent's frame. Nullopt-like: `found` is false when no canvas is above it.
UiFrame FrameOf(const Object& obj, Vec2 screenSize, bool* found = nullptr);

// The world's screen in pixels.
Vec2 ScreenSizeOf(World& world);
// An object's rect on the world's current screen; empty when no canvas is above it.
UiRect ScreenRectOf(const Object& obj);
// The rect of the object's parent (the area a handle or fill moves in).
UiRect ParentScreenRect(const Object& obj);
// The anchored position that puts the pivot of `child` (a UI object under a canvas) on the
// screen pixel `at`, with its anchors and its parent as they are now.
Vec2 AnchoredPositionAt(const RectTransform& child, Vec2 at);

struct UiNode {
  Object* object;
  const Canvas* canvas;
  UiFrame frame;
};

// Every object active in the hierarchy under an active canvas, in drawing order: canvases by
// sort order (ties in scene order), each depth first, a parent before its children. A canvas
// inside another canvas is drawn as a root of its own.
std::vector<UiNode> CollectUi(World& world, Vec2 screenSize);

}  // namespace engine
