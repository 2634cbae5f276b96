#pragma once
// Base of the UI parts that take the pointer (buttons, sliders, scroll bars). The event
// system hands a press to the topmost interactive control under it and then keeps sending
// that press to the same control, wherever the pointer goes, until it is released.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class UiControl : public Component {
 public:
  bool interactable = true;

  // Takes presses: interactable, enabled and on an active object.
  bool IsInteractive() const { return interactable && IsActiveAndEnabled(); }
  // A press that began on this control is held.
  bool Pressed() const { return pressed_; }

  // --- called by the event system, screen pixels ---
  void BeginPress(Vec2 point);
  void DragPress(Vec2 point);
  // `over` tells whether the pointer was released over this control.
  void EndPress(Vec2 point, bool over);

  void OnDisable() override { pressed_ = false; }

 protected:
  virtual void OnPointerDown(Vec2 point) {}
  virtual void OnPointerDrag(Vec2 point) {}
  virtual void OnPointerUp(Vec2 point, bool over) {}

 private:
  bool pressed_ = false;
};

}  // namespace engine
