/*
 * Finds where UI objects land on the screen by composing frames downward from a canvas: the canvas
 * gives the root frame, and each RectTransform is placed inside its parent's. CollectUi carries
 * the frames down the tree in one pass, while FrameOf climbs from a single object and applies the
 * same FrameInside on the way back, so drawing and single queries agree. AnchoredPositionAt runs
 * that arithmetic backwards. Frames are worked out afresh on each call.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

Vec2 Turn(Vec2 v, float angle) {
  if (angle == 0) return v;
  const float c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

Vec2 UiFrame::ToScreen(Vec2 p) const {
  return origin + Turn(scale * p, angle);
}

// Unturned, two corners are enough, and a negative scale then leaves min above max. Turned, any
// corner may be the outermost, so all four are compared.
UiRect UiFrame::Screen() const {
  if (angle == 0) return {ToScreen(local.min), ToScreen(local.max)};
  const Vec2 a = ToScreen(local.min), b = ToScreen(local.max);
  const Vec2 c = ToScreen({local.min.x, local.max.y}), d = ToScreen({local.max.x, local.min.y});
  return {glm::min(glm::min(a, b), glm::min(c, d)), glm::max(glm::max(a, b), glm::max(c, d))};
}

// Turns the point back about the pivot instead of turning the rect, then orders the edges, since a
// negative scale would otherwise make the rect contain nothing.
bool UiFrame::Contains(Vec2 p) const {
  const UiRect r = Unturned();
  const Vec2 q = origin + Turn(p - origin, -angle);
  return UiRect{glm::min(r.min, r.max), glm::max(r.min, r.max)}.Contains(q);
}

UiFrame CanvasFrame(const Canvas& canvas, Vec2 screenSize) {
  const float scale = canvas.ScaleFactor(screenSize);
  return {{0, 0}, {scale, scale}, canvas.ReferenceRect(screenSize)};
}

UiFrame ChildFrame(const UiFrame& parent, const RectTransform& child, Vec2 localScale,
                   float localAngle) {
  const Vec2 parentSize = parent.local.Size();
  const Vec2 anchorLo = parent.local.min + parentSize * child.anchorMin;
  const Vec2 anchorHi = parent.local.min + parentSize * child.anchorMax;
  const Vec2 size = child.SizeIn(parentSize);
  // The pivot sits at its own fraction between the anchors. With a parent running from -100 to
  // 100, anchors 0.25 and 0.75 give -50 and 50; pivot 0.5 gives 0, and an anchored position of 10
  // moves it to 10.
  const Vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * child.pivot + child.anchoredPosition;
  UiFrame f;
  f.origin = parent.ToScreen(pivotAt);
  f.scale = parent.scale * localScale;
  f.angle = parent.angle + localAngle;
  // Keeps the pivot at local 0: a width of 100 with pivot 0.25 runs from -25 to 75.
  f.local = {-size * child.pivot, size * (Vec2(1, 1) - child.pivot)};
  return f;
}

namespace {

Vec2 Scale2(const Object& obj) {
  return {obj.LocalScale().x, obj.LocalScale().y};
}

// The turn about the screen axis: where the object's own x axis points.
float AngleZ(const Object& obj) {
  const Quat q = obj.LocalRotation();
  if (q.x == 0 && q.y == 0 && q.z == 0) return 0;
  const Vec3 x = q * Vec3(1, 0, 0);
  return std::atan2(x.y, x.x);
}

UiFrame FrameInside(const UiFrame& parent, const Object& obj) {
  const RectTransform* rt = obj.GetComponent<RectTransform>();
  return rt ? ChildFrame(parent, *rt, Scale2(obj), AngleZ(obj)) : parent;
}

void CollectTree(Object& obj, const Canvas& canvas, const UiFrame& parentFrame,
                 std::vector<UiNode>& out) {
  // An inactive object ends the walk here, so its whole subtree is left out.
  if (!obj.ActiveInHierarchy()) return;
  const UiFrame frame = FrameInside(parentFrame, obj);
  out.push_back({&obj, &canvas, frame});
  for (auto& child : obj.Children())
    if (!child->GetComponent<Canvas>()) CollectTree(*child, canvas, frame, out);
}

}  // namespace

UiFrame FrameOf(const Object& obj, Vec2 screenSize, bool* found) {
  if (const Canvas* canvas = obj.GetComponent<Canvas>()) {
    if (found) *found = true;
    return CanvasFrame(*canvas, screenSize);
  }
  // The frames below are still composed on this default one, so the result means a screen place
  // only when `found` is true.
  if (!obj.Parent()) {
    if (found) *found = false;
    return {};
  }
  return FrameInside(FrameOf(*obj.Parent(), screenSize, found), obj);
}

Vec2 ScreenSizeOf(World& world) {
  const Input& in = world.GetInput();
  return {static_cast<float>(in.ScreenWidth()), static_cast<float>(in.ScreenHeight())};
}

UiRect ScreenRectOf(const Object& obj) {
  bool found = false;
  const UiFrame f = FrameOf(obj, ScreenSizeOf(obj.GetWorld()), &found);
  return found ? f.Screen() : UiRect{};
}

UiRect ParentScreenRect(const Object& obj) {
  return obj.Parent() ? ScreenRectOf(*obj.Parent()) : UiRect{};
}

Vec2 AnchoredPositionAt(const RectTransform& child, Vec2 at) {
  const Object* parent = child.Owner().Parent();
  if (!parent) return child.anchoredPosition;
  const UiFrame frame = FrameOf(*parent, ScreenSizeOf(child.GetWorld()));
  Vec2 scale = frame.scale;
  // A parent scaled to nothing would divide by zero below; such a scale, of either sign, becomes a
  // tiny positive one.
  for (int i = 0; i < 2; ++i)
    if (std::abs(scale[i]) < 1e-6f) scale[i] = 1e-6f;
  const Vec2 local = Turn(at - frame.origin, -frame.angle) / scale;
  const Vec2 size = frame.local.Size();
  const Vec2 anchorLo = frame.local.min + size * child.anchorMin;
  const Vec2 anchorHi = frame.local.min + size * child.anchorMax;
  // Undoes the sum in ChildFrame: local 10 with the pivot's place between the anchors at 0 gives
  // back 10.
  return local - (anchorLo + (anchorHi - anchorLo) * child.pivot);
}

std::vector<UiNode> CollectUi(World& world, Vec2 screenSize) {
  std::vector<Canvas*> canvases = world.GetSystem<CanvasList>().Active();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  std::vector<UiNode> nodes;
  for (Canvas* canvas : canvases) {
    const UiFrame root = CanvasFrame(*canvas, screenSize);
    Object& obj = canvas->Owner();
    // The canvas object takes the canvas frame itself; a RectTransform on it is not applied.
    nodes.push_back({&obj, canvas, root});
    for (auto& child : obj.Children())
      if (!child->GetComponent<Canvas>()) CollectTree(*child, *canvas, root, nodes);
  }
  return nodes;
}

}  // namespace engine
