/*
 * Adds each frame's delta time to a running total and destroys the owner once that total exceeds
 * the limit; an exact tie survives another update.
 */
#include "course/AutoDestroy.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace game {

void AutoDestroy::Update() {
  currentTime += GetTime().deltaTime;
  if (destroyTime < currentTime) GetWorld().Destroy(&Owner());
}

void AutoDestroy::Fields(engine::FieldList<AutoDestroy>& f) {
  f.Add("destroyTime", &AutoDestroy::destroyTime).Add("currentTime", &AutoDestroy::currentTime);
}

DASHPILE_COMPONENT(AutoDestroy)

}  // namespace game
