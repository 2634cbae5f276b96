#pragma once
// Base of the joints. A joint sits on its own body's object (that object's Rigidbody) and ties
// it to `connectedBody`, or to the world when that is null. The joint's frame is taken from the
// two bodies' poses when it first joins the simulation. A joint whose load in a step exceeds
// breakForce or breakTorque breaks at the end of that step: it leaves the simulation and the
// component is destroyed. A limit of 0 breaks it at the next step under any load.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct JointRecord;  // the Bullet side, inside engine/physics

class Joint : public Component {
 public:
  Ref<Rigidbody> connectedBody;  // null: the world
  Vec3 anchor{0, 0, 0};          // in the own object's axes
  // In the connected body's object axes (world axes without one). Filled from `anchor` when
  // the joint joins the simulation if autoConfigureConnectedAnchor.
  Vec3 connectedAnchor{0, 0, 0};
  bool autoConfigureConnectedAnchor = true;
  float breakForce = std::numeric_limits<float>::infinity();   // N
  float breakTorque = std::numeric_limits<float>::infinity();  // N m, about the anchor
  bool enableCollision = false;  // the two bodies collide with each other

  void SetBreakForce(float force);
  void SetBreakTorque(float torque);
  // The load of the last step, on the own body (world axes; torque about the anchor).
  Vec3 CurrentForce() const { return lastForce_; }
  Vec3 CurrentTorque() const { return lastTorque_; }
  // The own body (the Rigidbody of this object).
  Rigidbody* OwnBody() const;
  // Whether the joint currently holds its bodies in the simulation.
  bool InSimulation() const { return record_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  template <class T>
  static void JointFields(FieldList<T>& f) {
    f.Add("connectedBody", &T::connectedBody)
        .Add("anchor", &T::anchor)
        .Add("connectedAnchor", &T::connectedAnchor)
        .Add("autoConfigureConnectedAnchor", &T::autoConfigureConnectedAnchor)
        .Add("breakForce", &T::breakForce)
        .Add("breakTorque", &T::breakTorque)
        .Add("enableCollision", &T::enableCollision);
  }

 private:
  friend struct JointRecord;
  friend struct PhysicsAccess;
  JointRecord* record_ = nullptr;
  Vec3 lastForce_{0, 0, 0};
  Vec3 lastTorque_{0, 0, 0};
};

}  // namespace engine
