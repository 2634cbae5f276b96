/*
 * Keeps a joint registered with the physics backend while it is enabled, and wakes the joined
 * bodies when a break limit changes.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsBackend.h"

namespace engine {

namespace {

void Wake(Joint& j) {
  // Either body can be missing: a null connectedBody ties the joint to the world.
  if (auto* own = j.OwnBody()) own->WakeUp();
  if (auto* other = j.connectedBody.Get()) other->WakeUp();
}

}  // namespace

void Joint::SetBreakForce(float force) {
  breakForce = force;
  Wake(*this);
}

void Joint::SetBreakTorque(float torque) {
  breakTorque = torque;
  Wake(*this);
}

Rigidbody* Joint::OwnBody() const {
  return Owner().GetComponent<Rigidbody>();
}

void Joint::OnEnable() {
  BackendOf(*this)->AddJoint(*this);
}

void Joint::OnDisable() {
  BackendOf(*this)->RemoveJoint(*this);
}

}  // namespace engine
