/*
 * Walks the children of the streaming root each frame and compares each one's extent in z with two
 * lines that move with the car's rider position. A placed object goes from switched off to
 * switched on to destroyed, at most one step per frame, and nothing happens without a car.
 */
#include "course/StreamingManager.h"

#include "course/CourseObject.h"
#include "engine/core/ComponentType.h"
#include "engine/core/TraceEvents.h"
#include "engine/core/World.h"
#include "vehicle/vehicleController.h"

namespace game {

void StreamingManager::Start() {
  playerCar = GetWorld().FindFirst<vehicleController>();
}

void StreamingManager::Update() {
  if (!playerCar) return;
  const vehicleController& car = *playerCar;
  const float z = car.RiderPosition().z;
  const float ahead = z + car.forwardDist;
  const float behind = z + car.behindDist;
  engine::Object& root = Owner();
  // Switching a child on may create objects, so the list is read afresh at every step.
  for (size_t i = 0; i < root.ChildCount(); ++i) {
    engine::Object* child = root.Child(i);
    if (child->MarkedForDestroy()) continue;
    const auto* c = child->GetComponent<CourseObject>();
    if (!c) continue;
    const float cz = child->Position().z;
    if (!child->ActiveSelf()) {
      // The near end decides: with `ahead` at 100, an object at 101 with a near extent of 2 starts
      // at 99 and is switched on.
      if (ahead > cz - c->minToCenterDist) {
        engine::PostEvent(GetWorld(), "streamedIn", {{"path", child->Path()}, {"z", cz}});
        child->SetActive(true);
      }
    } else if (behind > cz + c->centerToMaxDist && !car.isFinish) {
      // Reached only once the far end is behind the line, so long objects stay until they are
      // passed completely.
      engine::PostEvent(GetWorld(), "destroyed", {{"path", child->Path()}, {"reason", "behind"}});
      GetWorld().Destroy(child);
    }
  }
}

void StreamingManager::Fields(engine::FieldList<StreamingManager>& f) {
  f.Add("playerCar", &StreamingManager::playerCar);
}

DASHPILE_COMPONENT(StreamingManager)

}  // namespace game
