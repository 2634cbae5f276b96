/*
 * Controls one simulated body through its record. While the Bullet body is in the simulation,
 * velocity, pose and sleep are read from it; otherwise they come from members kept here or from
 * the owning object. Forces and torques are summed for the next step, while impulses and velocity
 * changes act through the velocity setters. Changing the centre of mass marks the shape dirty, and
 * the mass getters sync the backend before they read what it computes.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/ComponentType.h"
#include "engine/physics/PhysicsBackend.h"

namespace engine {

DASHPILE_COMPONENT(Rigidbody)

namespace {

// The Bullet body when it is in the simulation.
btRigidBody* Live(BodyRecord* r) {
  // A record can exist before its Bullet body is built or added to the world, so all three
  // conditions are needed.
  return r && r->body && r->inWorld ? r->body.get() : nullptr;
}

}  // namespace

void Rigidbody::Fields(FieldList<Rigidbody>& f) {
  f.Add("mass", &Rigidbody::mass, Above(0))
      .Add("drag", &Rigidbody::drag, AtLeast(0))
      .Add("angularDrag", &Rigidbody::angularDrag, AtLeast(0))
      .Add("useGravity", &Rigidbody::useGravity)
      .Add("isKinematic", &Rigidbody::isKinematic)
      .Add("freezePositionX", &Rigidbody::freezePositionX)
      .Add("freezePositionY", &Rigidbody::freezePositionY)
      .Add("freezePositionZ", &Rigidbody::freezePositionZ)
      .Add("freezeRotationX", &Rigidbody::freezeRotationX)
      .Add("freezeRotationY", &Rigidbody::freezeRotationY)
      .Add("freezeRotationZ", &Rigidbody::freezeRotationZ)
      .Add("continuousCollision", &Rigidbody::continuousCollision)
      // A centre of mass set by a script travels with copies.
      .Add("centerOfMass", &Rigidbody::centerOfMass_)
      .Add("customCenterOfMass", &Rigidbody::customCenterOfMass_)
      .Method("WakeUp", &Rigidbody::WakeUp)
      .Method("Sleep", &Rigidbody::Sleep)
      .Method("ClearConstraints", &Rigidbody::ClearConstraints)
      .Method("ResetCenterOfMass", &Rigidbody::ResetCenterOfMass);
}

void Rigidbody::OnEnable() {
  BackendOf(*this)->AddBody(*this);
}

void Rigidbody::OnDisable() {
  BackendOf(*this)->RemoveBody(*this);
}

// ---------------------------------------------------------------- velocity

Vec3 Rigidbody::Velocity() const {
  if (auto* b = Live(record_)) return bt::ToGlm(b->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
  if (auto* b = Live(record_)) {
    if (record_->builtKinematic) return;
    // The linear factor scales each axis: with (1, 0, 1), a velocity of (3, 4, 5) becomes (3, 0,
    // 5).
    b->setLinearVelocity(bt::ToBt(v) * b->getLinearFactor());
    // Without this a sleeping body would take the velocity but not move.
    b->activate(true);
  } else {
    velocity_ = v;
  }
}

Vec3 Rigidbody::AngularVelocity() const {
  if (auto* b = Live(record_)) return bt::ToGlm(b->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (auto* b = Live(record_)) {
    if (record_->builtKinematic) return;
    b->setAngularVelocity(bt::ToBt(w) * b->getAngularFactor());
    b->activate(true);
  } else {
    angularVelocity_ = w;
  }
}

Vec3 Rigidbody::PointVelocity(Vec3 worldPoint) const {
  // Bullet wants the offset from the centre of mass in world axes and adds spin x offset to the
  // linear velocity. Spin (0, 2, 0) at offset (1, 0, 0) adds (0, 0, -2).
  if (auto* b = Live(record_))
    return bt::ToGlm(
        b->getVelocityInLocalPoint(bt::ToBt(worldPoint) - b->getCenterOfMassPosition()));
  return velocity_ + glm::cross(angularVelocity_, worldPoint - WorldCenterOfMass());
}

// ---------------------------------------------------------------- forces

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (!record_) return;  // out of the simulation: nothing to push
  switch (mode) {
    case ForceMode::Force:
      force_ += force;
      break;
    case ForceMode::Acceleration:
      // Multiplied by mass so that the later division by mass cancels out.
      force_ += force * mass;
      break;
    case ForceMode::Impulse:
      // mass is a public field, so the floor guards against dividing by zero.
      SetVelocity(Velocity() + force / std::max(mass, 1e-4f));
      break;
    case ForceMode::VelocityChange:
      SetVelocity(Velocity() + force);
      break;
  }
  WakeUp();
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode) {
  AddForce(force, mode);
  // An off-centre push equals the same push at the centre of mass plus a torque. A force of (0, 0,
  // 10) at offset (2, 0, 0) adds the torque (0, -20, 0).
  AddTorque(glm::cross(worldPosition - WorldCenterOfMass(), force), mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (!record_) return;
  // Torque needs the built body's orientation and inertia, so a pending body is synced first. If
  // there is still none, the torque is dropped, whereas AddForce gathers its force without a live
  // body.
  if (!Live(record_)) BackendOf(*this)->SyncAll();
  btRigidBody* b = Live(record_);
  if (!b) return;
  const btMatrix3x3 basis = b->getWorldTransform().getBasis();
  switch (mode) {
    case ForceMode::Force:
      torque_ += torque;
      break;
    case ForceMode::Acceleration:
      // Angular acceleration: the torque that gives it is I * a.
      torque_ +=
          bt::ToGlm(basis.scaled(bt::ToBt(InertiaTensor())) * basis.transpose() * bt::ToBt(torque));
      break;
    case ForceMode::Impulse:
      SetAngularVelocity(AngularVelocity() +
                         bt::ToGlm(b->getInvInertiaTensorWorld() * bt::ToBt(torque)));
      break;
    case ForceMode::VelocityChange:
      SetAngularVelocity(AngularVelocity() + torque);
      break;
  }
  WakeUp();
}

// ---------------------------------------------------------------- sleep

void Rigidbody::Sleep() {
  if (auto* b = Live(record_)) {
    if (record_->builtKinematic) return;
    // Forced, because the plain setter leaves a body with deactivation disabled as it is. The
    // velocities are cleared so that waking does not resume the old motion.
    b->forceActivationState(ISLAND_SLEEPING);
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    // Remembered while the body is out of the simulation; WakeUp clears it.
    sleepRequested_ = true;
  }
}

void Rigidbody::WakeUp() {
  sleepRequested_ = false;
  if (auto* b = Live(record_)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
  if (auto* b = Live(record_))
    return !record_->builtKinematic && b->getActivationState() == ISLAND_SLEEPING;
  return sleepRequested_;
}

// ---------------------------------------------------------------- pose

Vec3 Rigidbody::Position() const {
  // Bullet's own transform sits at the centre of mass, so the object's pose is taken from
  // ObjectPose instead.
  if (Live(record_)) return bt::ToGlm(record_->ObjectPose().getOrigin());
  return Owner().Position();
}

Quat Rigidbody::Rotation() const {
  if (Live(record_)) return bt::ToGlm(record_->ObjectPose().getRotation());
  return Owner().Rotation();
}

void Rigidbody::MovePosition(Vec3 position) {
  if (Live(record_) && record_->builtKinematic) {
    // One flag covers both targets. The first move call fills in the rotation from the owner, so a
    // stale one is not used; after an earlier MoveRotation its target is kept. The check must come
    // before the flag is set.
    if (!record_->moveTarget) record_->moveRot = Owner().Rotation();
    record_->moveTarget = true;
    record_->movePos = position;
    return;
  }
  Owner().SetPosition(position);  // the next sync teleports the body there
}

void Rigidbody::MoveRotation(Quat rotation) {
  if (Live(record_) && record_->builtKinematic) {
    if (!record_->moveTarget) record_->movePos = Owner().Position();
    record_->moveTarget = true;
    record_->moveRot = glm::normalize(rotation);
    return;
  }
  Owner().SetRotation(rotation);
}

// ---------------------------------------------------------------- mass

void Rigidbody::SetCenterOfMass(Vec3 local) {
  centerOfMass_ = local;
  customCenterOfMass_ = true;
  // The built shape still has the old centre; the flag makes the mass getters sync before they
  // answer.
  if (record_) record_->shapeDirty = true;
  WakeUp();
}

Vec3 Rigidbody::CenterOfMass() const {
  if (customCenterOfMass_) return centerOfMass_;
  if (!record_) return Vec3(0);
  if (record_->shapeDirty || !record_->body) record_->backend->SyncAll();
  // record_ is checked again because the sync may have changed it.
  return record_ ? record_->autoCenterOfMass : Vec3(0);
}

void Rigidbody::ResetCenterOfMass() {
  // The old value stays in centerOfMass_ but is ignored while the flag is off.
  customCenterOfMass_ = false;
  if (record_) record_->shapeDirty = true;
  WakeUp();
}

Vec3 Rigidbody::WorldCenterOfMass() const {
  // While the shape is dirty Bullet still holds the old centre, so the result is worked out from
  // the owner's pose and the current local centre.
  if (auto* b = Live(record_); b && !record_->shapeDirty)
    return bt::ToGlm(b->getCenterOfMassPosition());
  return Owner().Position() + Owner().Rotation() * CenterOfMass();
}

Vec3 Rigidbody::InertiaTensor() const {
  if (!record_) return Vec3(0);
  if (record_->shapeDirty || !record_->body) record_->backend->SyncAll();
  return record_ ? record_->inertia : Vec3(0);
}

// ---------------------------------------------------------------- switches

void Rigidbody::SetUseGravity(bool on) {
  useGravity = on;
  // A sleeping body is not simulated, so it would not respond to the change until something woke
  // it.
  WakeUp();
}

void Rigidbody::SetKinematic(bool on) {
  isKinematic = on;
  WakeUp();
}

void Rigidbody::ClearConstraints() {
  freezePositionX = freezePositionY = freezePositionZ = false;
  freezeRotationX = freezeRotationY = freezeRotationZ = false;
  WakeUp();
}

}  // namespace engine
