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

const RagdollCollider& RagdollCollider::TouchingBone(const engine::Collision& collision) const {
  const engine::Collider* own =
      collision.contacts.empty() ? nullptr : collision.contacts.front().thisCollider;
  const RagdollCollider* bone = own ? own->Owner().GetComponent<RagdollCollider>() : nullptr;
  return bone ? *bone : *this;
}

void RagdollCollider::OnCollisionEnter(const engine::Collision& collision) {
  if (!vehicle) return;
  const engine::Object* other = collision.gameObject.Get();
  if (!other) return;
  if (layers::IsOn(other, layers::RagDoll)) return;  // riders lean on each other all the time

  // A figure riding as one body hears every bone's contacts at its hip: the bone that touched
  // decides.
  const bool hard = TouchingBone(collision).isTouchDead;
  if (hard && vehicle->currentState == State::Run &&
      (layers::IsOn(other, layers::Ground) || layers::IsOn(other, layers::NPCCar))) {
    vehicle->Crash(collision, false);
  }
  // The hit above may just have ended the drive.
  if (!vehicle || vehicle->currentState != State::Crash) return;
  if (glm::length(collision.impulse) > kHardHitImpulse && hard && IsTopRider())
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
