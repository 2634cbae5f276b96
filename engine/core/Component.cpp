/*
 * Gives components their access to the world, reached through the owning object, so owner_ must be
 * set before these calls are used. Routines, delayed calls and enable changes are handed to the
 * world with this component as their key, which is how the stop and cancel calls find them again.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

void Component::SetType(const ComponentType& type) {
  type_ = &type;
  typeIndex_ = type.index;
}

World& Component::GetWorld() const {
  return owner_->GetWorld();
}
const Time& Component::GetTime() const {
  return GetWorld().GetTime();
}
Input& Component::GetInput() const {
  return GetWorld().GetInput();
}
Random& Component::GetRandom() const {
  return GetWorld().GetRandom();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is stored in any case, but the world is told only about a component that is awake,
  // not destroyed and on an active object.
  if (!awoken_ || destroyed_ || !owner_->ActiveInHierarchy()) return;
  if (enabled)
    GetWorld().EnableComponent(*this);
  else
    GetWorld().DisableComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return GetWorld().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) {
  if (routine.Running()) routine.State()->stopped = true;
}

void Component::StopAllRoutines() {
  GetWorld().StopRoutines(*this);
}

void Component::Invoke(float delay, std::function<void()> fn) {
  GetWorld().AddInvoke(*this, delay, std::move(fn));
}

void Component::Invoke(std::string_view method, float delay) {
  // Looked up now rather than when the delay ends, so an unknown name is logged at once and
  // nothing is queued.
  const MethodInfo* m = type_->fields.FindMethod(method);
  if (!m) {
    LogLine(type_->name, " has no method '", method, "' to invoke");
    return;
  }
  auto call = m->call;
  GetWorld().AddInvoke(*this, delay, [this, call] { call(*this); });
}

void Component::CancelInvokes() {
  GetWorld().CancelInvokes(*this);
}

}  // namespace engine
