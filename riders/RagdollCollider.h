#pragma once
// Sits on each bone of a rider's ragdoll and hands the bone's contacts to the car: a hard bone
// touching the ground or traffic while the car runs is a hit, and the flung top rider's
// contacts during a crash bounce it (and pay for hard hits). Trigger entries reach the car's
// pickup handling, so riders collect items as the car body does.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace game {

class vehicleController;

class RagdollCollider : public engine::Component {
 public:
  bool isTouchDead = false;                // this bone touching ground or traffic in a run is a hit
  bool isCollision = false;                // kept with the rig's data; nothing reads it
  engine::Ref<vehicleController> vehicle;  // set by RagdollPlayer::ConnectWithVehicle
  engine::Ref<engine::Object> boneHip;     // hip bone of the rider this bone belongs to

  // Contacts harder than this (impulse magnitude) during a crash pay like a stunt.
  static constexpr float kHardHitImpulse = 6;

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Fields(engine::FieldList<RagdollCollider>& f);

 private:
  bool IsTopRider() const;
  // The relay of the bone whose collider made the contact (this one when it has none).
  const RagdollCollider& TouchingBone(const engine::Collision& collision) const;
};

}  // namespace game
