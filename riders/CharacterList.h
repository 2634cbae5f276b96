#pragma once
// One character rig: a ragdoll skeleton with interchangeable character models on it, the joints
// that hold the skeleton on the car, and the stack of parcel boxes the rider carries.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"
#include "riders/LimbSwing.h"

namespace engine {
class Rigidbody;
}

namespace game {

class CharacterInfo;

class CharacterList : public engine::Component {
 public:
  // The models, numbered from 0. Each is a child of a root; models may share a root.
  std::vector<engine::Ref<engine::Object>> characters;
  engine::Ref<engine::Object> selectedCharacter;      // the model shown now
  engine::Ref<engine::Object> selectedCharacterRoot;  // its root; none until the first choice
  engine::Ref<engine::Object> boneHip;      // steered and flung by the car; holds the bone relays
  engine::Ref<engine::Object> boneSpine03;  // tied to attachPlate by ChangeToFixedJoint
  engine::Ref<engine::Object> attachPlate;  // carries a rigid body
  engine::Ref<engine::Object> removeFixedPoint;                // optional, has a fixed joint
  std::vector<engine::Ref<engine::Object>> removeFixedPoints;  // each has a fixed joint
  engine::Ref<engine::Object> deliveryBox;                     // optional hidden parcel template
  float deliveryBoxHeight = 0.25f;                             // world units between stacked boxes
  std::vector<engine::Ref<engine::Object>> looseBones;  // keep their bodies riding let go
  std::vector<engine::Ref<engine::Object>> boxes;  // every box made so far, released ones too
  // Children of limb bones, where the models draw those limbs. While the figure rides loose a
  // limb that keeps no body swings there on a spring within its joint's limits, pushed by the
  // motion of the body it rides with; its collider stays where it rides. Listed parents first.
  std::vector<engine::Ref<engine::Object>> limbPoses;
  float limbSpring = 50;   // pull back to the riding pose per radian, 1/s^2
  float limbDamper = 4;    // per radian per second, 1/s

  // Puts one more parcel on top of the stack.
  void AddBox();
  // Lets every parcel fall off and tumble freely.
  void RemoveBoxes();
  // Ties the spine to attachPlate's body.
  void ChangeToFixedJoint();
  // Lets go of the joints named by removeFixedPoint and removeFixedPoints at the next step.
  void RemoveFixedJoint();
  // While it rides inside a stack the figure is only drawn: the skeleton's bodies, joints and
  // colliders leave the simulation (switched off, so a step does not even look at them) and
  // the bones keep the pose they have on the roof, so a stacked rider costs the step nothing.
  void PoseOnRoof();
  // The whole ragdoll again (at once, as the stack is flung): every bone moves on at
  // `velocity`, the stack's, loose from the plate (its body stays out, so the joints to it
  // hold nothing). Nothing when the figure is not posed.
  void MakeRagdoll(engine::Vec3 velocity);
  bool IsPosed() const { return !posed_.empty(); }
  // While the figure rides on its plate only a few bones keep bodies of their own: the hip
  // alone while the stiff joints hold (it is then one body, made of every bone's collider and
  // as heavy as all the bones together), the hip and `looseBones` once they are let go. Every
  // other bone's collider joins the body of the nearest bone above it that keeps one, and its
  // mass with it; its body and its joints rest. A figure started on its plate rides this way
  // by itself (RemoveFixedJoint rides it loose); nothing for a posed figure or one without a
  // joint from its hip to the plate.
  void Ride();
  // Every bone its own body again, in the pose it shows, moving as it moved; nothing when the
  // figure is not riding.
  void FreeLimbs();
  bool IsRiding() const { return !kept_.empty(); }
  // Shows model `index`; returns its info, or null when there is no such model.
  CharacterInfo* ChangeCharacter(int index);
  int ModelCount() const { return static_cast<int>(characters.size()); }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

  static void Fields(engine::FieldList<CharacterList>& f);

 private:
  // What PoseOnRoof switched off, in the order it went: bodies, joints, then colliders.
  std::vector<engine::Ref<engine::Component>> posed_;
  // While riding: the bodies that rest, and the ones kept with their own masses.
  std::vector<engine::Ref<engine::Rigidbody>> resting_;
  std::vector<std::pair<engine::Ref<engine::Rigidbody>, float>> kept_;
  bool rodeStiff_ = false;  // whether the stiff joints held when the ride began
  // A limb swinging at its pose child, and the motion of its carrier at its last step.
  struct SwingingLimb {
    engine::Ref<engine::Object> pose;  // its parent is the limb's bone
    engine::Ref<engine::Rigidbody> carrier;
    int above = -1;                     // the swinging limb it hangs from
    engine::Vec3 lever{0};              // from the joint to the limb's middle, own axes
    engine::Vec3 joint{0};              // where it hangs, in the carrier's object axes
    engine::Quat toLimb{1, 0, 0, 0};    // the carrier's object axes to the limb's own
    engine::Vec3 restGravity{0};        // gravity in the limb's own axes as it rides at rest
    engine::Vec3 lastVelocity{0}, lastSpin{0};
    bool moved = false;                 // whether the last motion is known
    LimbSwing swing;
  };
  std::vector<SwingingLimb> swinging_;
  int stepsToPose_ = 0;  // fixed steps until the freed limbs take the pose they show
  bool started_ = false;

  bool HipHeldByPlate() const;
  bool StiffJointsHold() const;
  bool KeepsBody(const engine::Object& bone, bool stiff) const;
  // The nearest body above `bone` that stays in the simulation while riding.
  engine::Rigidbody* KeptBodyAbove(const engine::Object& bone) const;
  void StartSwinging();
  // Where a carrier is and how it moves at one step.
  struct Carried {
    const engine::Rigidbody* body;
    engine::Vec3 position;
    engine::Quat rotation;
    engine::Vec3 spin;
  };
  std::vector<Carried> carriers_;  // kept from step to step so no step allocates
  void Swing(SwingingLimb& limb, const Carried& carrier, engine::Vec3 gravity, float dt);
  // The limbs back in the riding pose, swinging no more.
  void SettleLimbs();
  // The figure whole: the limbs settled, then every bone freed.
  void MakeWhole();
  // The freed limbs' bones take the pose they show.
  void ShowLimbsAsPosed();
};

}  // namespace game
