#pragma once
// Switches an optional scene reference on or off: a panel's parts may be left unset in a scene.
#include "engine/core/Object.h"

namespace game {

inline void SetActiveIfSet(engine::Object* o, bool active) {
  if (o) o->SetActive(active);
}

}  // namespace game
