/*
 * Turns each frame's raw pointer state into BeginPress, DragPress and EndPress calls on one
 * control at a time, held in pressed_. FrameStart deals with a covering panel first, then a new
 * press or a drag, and the release last, so a press and release seen in the same frame still reach
 * the control as a begin and an end. HitTestUi picks the control by walking the collected nodes
 * backwards.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/UiLayout.h"

namespace engine {

UiControl* HitTestUi(World& world, Vec2 point) {
  const std::vector<UiNode> nodes = CollectUi(world, ScreenSizeOf(world));
  // Drawn last is on top.
  for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
    if (!node->frame.Contains(point)) continue;
    const auto controls = node->object->GetComponents<UiControl>();
    for (auto c = controls.rbegin(); c != controls.rend(); ++c)
      if ((*c)->IsInteractive()) return *c;
  }
  return nullptr;
}

void EventSystem::FrameStart() {
  Input& in = world_.GetInput();
  const Vec2 point = in.PointerPosition();
  if (in.Covered()) {
    // A platform panel lies over the UI: a press held under it is given up.
    if (UiControl* c = pressed_.Get()) c->EndPress(point, false);
    pressed_ = nullptr;
    selected_ = false;
    return;
  }
  bool beganOnControl = false;
  if (in.RawPointerWentDown()) {
    // An earlier press still open is ended as not over the control before pressed_ is replaced, so
    // its begin does not go without an end.
    if (UiControl* old = pressed_.Get()) old->EndPress(point, false);
    pressed_ = HitTestUi(world_, point);
    if (UiControl* c = pressed_.Get()) {
      in.CapturePointer();
      beganOnControl = true;
      c->BeginPress(point);
    }
  } else if (UiControl* c = pressed_.Get(); c && in.RawPointerHeld()) {
    if (c->IsActiveAndEnabled()) c->DragPress(point);
  }
  if (in.RawPointerWentUp() || !in.RawPointerHeld()) {
    if (UiControl* c = pressed_.Get()) {
      bool onCanvas = false;
      const UiFrame frame = FrameOf(c->Owner(), ScreenSizeOf(world_), &onCanvas);
      const bool over = c->IsActiveAndEnabled() && onCanvas && frame.Contains(point);
      c->EndPress(point, over);
    }
    pressed_ = nullptr;
  }
  // A tap that began and ended in this frame has already cleared pressed_; beganOnControl still
  // reports it.
  selected_ = beganOnControl || pressed_.Get() != nullptr;
}

void EventSystem::SceneUnloading() {
  pressed_ = nullptr;
  selected_ = false;
}

bool IsUiControlSelected(World& world) {
  const EventSystem* events = world.FindSystem<EventSystem>();
  return events && events->ControlSelected();
}

}  // namespace engine
