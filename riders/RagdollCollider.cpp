/*
 * Filters a bone's contacts by layer and by the car's state before handing them on. The car's
 * state is read again after a hit, because Crash can change it, so one contact may both end the
 * run and bounce the rider.
 */
#include "riders/RagdollCollider.h"

#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "game/Layers.h"
#include "vehicle/vehicleController.h"

namespace game {

using State = vehicleController::State;

// The car's ragdoll field names the top rider's hip, so the answer changes when another rider
// lands and takes that field over.
bool RagdollCollider::IsTopRider() const {
  return boneHip && vehicle && vehicle->ragdoll.Get() == boneHip.Get();
}

void RagdollCollider::OnCollisionEnter(const engine::Collision& collision) {
  if (!vehicle) return;
  const engine::Object* other = collision.gameObject.Get();
  if (!other) return;
  if (layers::IsOn(other, layers::RagDoll)) return;  // riders lean on each other all the time

  if (isTouchDead && vehicle->currentState == State::Run &&
      (layers::IsOn(other, layers::Ground) || layers::IsOn(other, layers::NPCCar))) {
    vehicle->Crash(collision, false);
  }
  // The hit above may just have ended the drive.
  if (!vehicle || vehicle->currentState != State::Crash) return;
  // The limit itself doesn't count: an impulse of 6 only bounces, while 6.5 on a isTouchDead bone
  // also pays.
  if (glm::length(collision.impulse) > kHardHitImpulse && isTouchDead && IsTopRider())
    vehicle->OnRagdollColl(collision);
  if (IsTopRider()) vehicle->Bounce(collision);
}

void RagdollCollider::OnTriggerEnter(engine::Collider& other) {
  if (vehicle) vehicle->HandleTrigger(other);
}

void RagdollCollider::Fields(engine::FieldList<RagdollCollider>& f) {
  f.Add("isTouchDead", &RagdollCollider::isTouchDead);
  f.Add("isCollision", &RagdollCollider::isCollision);
  f.Add("vehicle", &RagdollCollider::vehicle);
  f.Add("boneHip", &RagdollCollider::boneHip);
}

DASHPILE_COMPONENT(RagdollCollider)

}  // namespace game
