#pragma once
// Routes the pointer to the UI, at the start of each frame before any game code runs. A
// press that begins over an interactive control goes to the topmost one (the last drawn) and
// is captured, so the game's pointer reads as up until it is released; the same control gets
// the drags and the release. Presses that begin elsewhere are left to the game. While a
// platform panel covers the screen (Input::Covered) the UI takes no press at all.
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/UiControl.h"

namespace engine {

class EventSystem : public WorldSystem {
 public:
  explicit EventSystem(World& world) : world_(world) {}
  void FrameStart() override;
  void SceneUnloading() override;

  // The control the held press belongs to, or null.
  UiControl* PressedControl() const { return pressed_.Get(); }
  // A press that began on a control is held, or went down this frame.
  bool ControlSelected() const { return selected_; }

 private:
  World& world_;
  Ref<UiControl> pressed_;
  bool selected_ = false;
};

// The topmost interactive control whose rect holds `point` (screen pixels) on the world's
// current screen, or null.
UiControl* HitTestUi(World& world, Vec2 point);

// True while a press that began on a UI control is held, and in the frame it went down.
bool IsUiControlSelected(World& world);

}  // namespace engine
