/*
 * Adds the whole drag since the finger went down to the position held then, so errors don't pile
 * up over frames.
 */
#include "game/demo/DragMover.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"

namespace game {

void DragMover::Update() {
  const engine::Input& in = GetInput();
  if (in.PointerWentDown()) {
    grabPointer_ = in.PointerPosition();
    grabPosition_ = Owner().Position();
  }
  if (!in.PointerHeld() || in.ScreenWidth() <= 0) return;
  // Both axes divide by the width: 270 across a 540 screen moves 4 units at the default 8.
  const engine::Vec2 drag = (in.PointerPosition() - grabPointer_) /
                            static_cast<float>(in.ScreenWidth()) * unitsPerScreenWidth;
  Owner().SetPosition(grabPosition_ + engine::Vec3(drag.x, 0, drag.y));
}

DASHPILE_COMPONENT(DragMover)

}  // namespace game
