#pragma once
// A simulated body. The colliders on its object, and on descendants that have no body of their
// own, make up its shape. The object follows the body after every step; setting the object's
// position or rotation (or a parent's) from a script moves the body there: a dynamic body is
// teleported, a kinematic body is moved through the step, so what it pushes or holds by a
// joint moves along with it.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"

namespace engine {

struct BodyRecord;  // the Bullet side, inside engine/physics

enum class ForceMode {
  Force,           // over the next step: dv = F / mass * step
  Impulse,         // at once: dv = J / mass
  VelocityChange,  // at once: dv = the vector, mass ignored
  Acceleration,    // over the next step: dv = a * step, mass ignored
};

class Rigidbody : public Component {
 public:
  float mass = 1;             // kg
  float drag = 0;             // linear damping: v *= max(0, 1 - drag * step) each step
  float angularDrag = 0.05f;  // angular damping, the same rule
  bool useGravity = true;
  bool isKinematic = false;  // moved by its transform or MovePosition, not by forces
  bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;  // world axes
  bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;  // world axes
  bool continuousCollision = false;  // sweeps fast motion so it does not pass through things

  static void Fields(FieldList<Rigidbody>& f);

  // --- velocity (world axes; angular in radians per second) ---
  Vec3 Velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(Vec3 w);
  float Speed() const { return glm::length(Velocity()); }
  // Velocity of a world point moving with the body.
  Vec3 PointVelocity(Vec3 worldPoint) const;

  // --- forces (world axes) ---
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // Force and torque gathered for the next step (Force and Acceleration modes).
  Vec3 PendingForce() const { return force_; }
  Vec3 PendingTorque() const { return torque_; }

  // --- sleep ---
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // --- pose ---
  // The body's pose (the object's, as the simulation has it).
  Vec3 Position() const;
  Quat Rotation() const;
  // Dynamic: placed there at once. Kinematic: moved there during the next step.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  // --- mass ---
  // In the body's own axes, relative to its object's origin. Settable any time; the object
  // does not move. Stays until ResetCenterOfMass (colliders added later do not change it).
  void SetCenterOfMass(Vec3 local);
  Vec3 CenterOfMass() const;  // the set one, or the one the colliders give
  void ResetCenterOfMass();
  Vec3 WorldCenterOfMass() const;
  // Principal moments of inertia (kg m^2) as computed from the colliders.
  Vec3 InertiaTensor() const;

  // --- switches ---
  void SetUseGravity(bool on);
  void SetKinematic(bool on);
  // Unfreezes every position and rotation axis.
  void ClearConstraints();

  // --- callbacks ---
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct BodyRecord;
  friend class PhysicsWorld;
  friend struct PhysicsAccess;
  BodyRecord* record_ = nullptr;
  // Kept while the body is out of the simulation, and for copies.
  Vec3 centerOfMass_{0, 0, 0};
  bool customCenterOfMass_ = false;
  Vec3 velocity_{0, 0, 0};
  Vec3 angularVelocity_{0, 0, 0};
  Vec3 force_{0, 0, 0};
  Vec3 torque_{0, 0, 0};
  bool sleepRequested_ = false;
};

}  // namespace engine
