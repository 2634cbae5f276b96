#include "riders/CharacterList.h"

#include <algorithm>
#include <optional>

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "riders/CharacterInfo.h"

namespace game {

using engine::Object;
using engine::Vec3;

namespace {
// Where the parcels sit beside the figure, in the box template's parent's axes.
constexpr float kBoxSideOffset = -0.482f;
// Each parcel is turned a little so the stack looks hand-piled: whole degrees in [-55, 54].
constexpr int kBoxTurnMin = -55;
constexpr int kBoxTurnEnd = 55;

// Seconds over which a lasting lean of the body a limb rides with stops swinging the limb.
constexpr float kLeanSettle = 0.5f;

void LetGo(Object* point) {
  if (!point) return;
  // A joint that has already broken is gone with its component.
  auto* joint = point->GetComponent<engine::FixedJoint>();
  if (!joint) return;
  joint->SetBreakForce(0);
  joint->SetBreakTorque(0);
}
}  // namespace

void CharacterList::Start() {
  started_ = true;
  Ride();
  if (!deliveryBox) return;
  deliveryBox->SetActive(false);
  // A copy of a rig that has already started brings its box along; adding another would
  // start it with two.
  if (boxes.empty()) AddBox();
}

void CharacterList::AddBox() {
  if (!deliveryBox) {
    engine::LogLine("CharacterList '" + Owner().Path() + "' has no deliveryBox: no box added");
    return;
  }
  Object* box = GetWorld().Instantiate(*deliveryBox, deliveryBox->Parent(), true);
  // Released boxes still count, so a new stack starts above where the old one stood.
  const float height = deliveryBoxHeight * static_cast<float>(boxes.size());
  box->SetLocalPosition({kBoxSideOffset, height, 0});
  const int turn = GetRandom().Range(kBoxTurnMin, kBoxTurnEnd);
  box->SetLocalRotation(engine::FromEuler({0, static_cast<float>(turn), 0}));
  box->SetActive(true);
  boxes.push_back(box);
}

void CharacterList::RemoveBoxes() {
  for (auto& ref : boxes) {
    Object* box = ref.Get();
    if (!box) continue;
    box->SetParent(nullptr, true);
    auto* body = box->GetComponent<engine::Rigidbody>();
    if (!body) continue;
    body->ClearConstraints();
    // A template may carry its parcels kinematic; once dropped they must fall.
    if (body->isKinematic) body->SetKinematic(false);
    body->WakeUp();
  }
}

void CharacterList::ChangeToFixedJoint() {
  if (!boneSpine03 || !attachPlate) {
    engine::LogLine("CharacterList '" + Owner().Path() +
                    "' lacks boneSpine03 or attachPlate: the spine is not tied");
    return;
  }
  auto* plate = attachPlate->GetComponent<engine::Rigidbody>();
  if (!plate) {
    engine::LogLine("CharacterList '" + Owner().Path() +
                    "': attachPlate has no rigid body: the spine is not tied");
    return;
  }
  auto* joint = boneSpine03->AddComponent<engine::FixedJoint>();
  // On an active bone the joint has already joined the simulation tied to the world; it
  // rejoins with the plate when enabled again.
  joint->SetEnabled(false);
  joint->connectedBody = plate;
  joint->SetEnabled(true);
}

void CharacterList::RemoveFixedJoint() {
  LetGo(removeFixedPoint.Get());
  for (auto& point : removeFixedPoints) LetGo(point.Get());
  // A figure riding stiff goes on loose.
  if (IsRiding()) Ride();
}

void CharacterList::PoseOnRoof() {
  if (!boneHip) return;
  MakeWhole();  // every bone's body goes out on its own, to come back on its own
  auto off = [&](auto parts) {
    for (engine::Component* part : parts) {
      if (!part->Enabled()) continue;
      part->SetEnabled(false);
      posed_.emplace_back(part);
    }
  };
  // Bodies, then their joints, then the colliders. Switched off, a joint is not even looked
  // at by a step; back on, it takes its frames from the pose once its bodies are back. The
  // plate's body holds nothing but the figure, which leaves it when flung: it goes for good.
  if (attachPlate)
    for (auto* plate : attachPlate->GetComponents<engine::Rigidbody>()) plate->SetEnabled(false);
  off(boneHip->GetComponentsInChildren<engine::Rigidbody>(true));
  off(boneHip->GetComponentsInChildren<engine::Joint>(true));
  off(boneHip->GetComponentsInChildren<engine::Collider>(true));
}

void CharacterList::MakeRagdoll(Vec3 velocity) {
  if (!IsPosed()) return;
  std::vector<engine::Ref<engine::Component>> parts;
  parts.swap(posed_);
  // Back in the reverse order: colliders, joints, then bodies.
  for (auto it = parts.rbegin(); it != parts.rend(); ++it)
    if (engine::Component* part = it->Get()) part->SetEnabled(true);
  for (auto* body : boneHip->GetComponentsInChildren<engine::Rigidbody>())
    body->SetVelocity(velocity);
}

bool CharacterList::HipHeldByPlate() const {
  auto* plate = attachPlate ? attachPlate->GetComponent<engine::Rigidbody>() : nullptr;
  if (!plate || !boneHip) return false;
  for (auto* joint : boneHip->GetComponents<engine::Joint>())
    if (joint->Enabled() && joint->connectedBody.Get() == plate) return true;
  return false;
}

void CharacterList::OnEnable() {
  if (started_) Ride();
}

// Switched off, the figure is whole again: a copy made of it then starts whole too.
void CharacterList::OnDisable() { MakeWhole(); }

bool CharacterList::StiffJointsHold() const {
  auto* joint = removeFixedPoint ? removeFixedPoint->GetComponent<engine::FixedJoint>() : nullptr;
  return joint && joint->Enabled() && joint->breakForce > 0;
}

bool CharacterList::KeepsBody(const Object& bone, bool stiff) const {
  if (&bone == boneHip.Get()) return true;
  if (stiff) return false;
  for (auto& loose : looseBones)
    if (loose.Get() == &bone) return true;
  return false;
}

engine::Rigidbody* CharacterList::KeptBodyAbove(const Object& bone) const {
  for (const Object* o = bone.Parent(); o; o = o->Parent()) {
    auto* body = o->GetComponent<engine::Rigidbody>();
    if (body && KeepsBody(*o, rodeStiff_)) return body;
    if (o == boneHip.Get()) break;
  }
  return nullptr;
}

void CharacterList::Ride() {
  MakeWhole();
  // Switched on again, the rig's own callback comes before its bones are back: the bones count
  // as they will be.
  if (IsPosed() || !boneHip || !boneHip->ActiveSelf()) return;
  auto* hip = boneHip->GetComponent<engine::Rigidbody>();
  if (!hip || !hip->Enabled() || !HipHeldByPlate()) return;
  rodeStiff_ = StiffJointsHold();
  std::vector<engine::Rigidbody*> merged;
  for (auto* body : boneHip->GetComponentsInChildren<engine::Rigidbody>(true)) {
    if (!body->Enabled()) continue;
    if (KeepsBody(body->Owner(), rodeStiff_)) {
      kept_.emplace_back(body, body->mass);
      continue;
    }
    // Its colliders join the body above; its joints wait for it, but the ones let go would
    // have broken at the next step: they go now.
    for (auto* joint : body->Owner().GetComponents<engine::Joint>())
      if (joint->breakForce <= 0 || joint->breakTorque <= 0) GetWorld().Destroy(joint);
    merged.push_back(body);
    body->SetEnabled(false);
    resting_.emplace_back(body);
  }
  for (engine::Rigidbody* body : merged)
    if (engine::Rigidbody* above = KeptBodyAbove(body->Owner())) above->mass += body->mass;
  if (!rodeStiff_) StartSwinging();
}

void CharacterList::StartSwinging() {
  const Vec3 gravity = GetWorld().GetSystem<engine::PhysicsWorld>().Gravity();
  for (auto& ref : limbPoses) {
    Object* pose = ref.Get();
    Object* bone = pose ? pose->Parent() : nullptr;
    auto* body = bone ? bone->GetComponent<engine::Rigidbody>() : nullptr;
    auto* joint = bone ? bone->GetComponent<engine::CharacterJoint>() : nullptr;
    if (!body || body->Enabled() || !joint) continue;
    SwingingLimb limb;
    limb.pose = pose;
    limb.carrier = KeptBodyAbove(*bone);
    if (!limb.carrier) continue;
    for (size_t i = 0; i < swinging_.size(); ++i)
      if (swinging_[i].pose->Parent() == bone->Parent()) limb.above = static_cast<int>(i);
    if (auto* collider = bone->GetComponent<engine::Collider>()) limb.lever = collider->center;
    limb.swing = LimbSwing(*joint);
    const Object& carrier = limb.carrier->Owner();
    limb.joint = carrier.InverseTransformPoint(bone->Position());
    limb.toLimb = glm::inverse(bone->Rotation()) * carrier.Rotation();
    limb.restGravity = bone->InverseTransformDirection(gravity);
    swinging_.push_back(std::move(limb));
  }
}

void CharacterList::FixedUpdate() {
  if (stepsToPose_ > 0) {
    if (--stepsToPose_ == 0) ShowLimbsAsPosed();
    return;
  }
  const float dt = GetTime().deltaTime;
  if (swinging_.empty() || dt <= 0) return;
  const Vec3 gravity = GetWorld().GetSystem<engine::PhysicsWorld>().Gravity();
  // The few carriers, each read once a step.
  carriers_.clear();
  for (auto& limb : swinging_) {
    engine::Rigidbody* body = limb.carrier.Get();
    if (!limb.pose || !body) continue;
    auto it = std::find_if(carriers_.begin(), carriers_.end(),
                           [body](const Carried& c) { return c.body == body; });
    if (it == carriers_.end()) {
      const Object& o = body->Owner();
      carriers_.push_back({body, o.Position(), o.Rotation(), body->AngularVelocity()});
      it = carriers_.end() - 1;
    }
    Swing(limb, *it, gravity, dt);
  }
}

void CharacterList::Swing(SwingingLimb& limb, const Carried& carrier, Vec3 worldGravity,
                          float dt) {
  Object* pose = limb.pose.Get();
  Object& bone = *pose->Parent();
  const Vec3 velocity =
      carrier.body->PointVelocity(carrier.position + carrier.rotation * limb.joint);
  const Vec3 spin = carrier.spin;
  if (!limb.moved) {
    limb.lastVelocity = velocity;
    limb.lastSpin = spin;
    limb.moved = true;
  }
  // Riding with its carrier, the limb is pushed against the carrier's acceleration at its
  // joint, hangs the way gravity now pulls it as the carrier tips, and lags behind the
  // carrier's turn.
  const engine::Quat toLimb = limb.toLimb * glm::inverse(carrier.rotation);
  const Vec3 acceleration = toLimb * ((velocity - limb.lastVelocity) / dt);
  const Vec3 turn = toLimb * ((spin - limb.lastSpin) / dt);
  limb.lastVelocity = velocity;
  limb.lastSpin = spin;
  const Vec3 gravity = toLimb * worldGravity;
  const Vec3 pull = gravity - acceleration - limb.restGravity;
  // A lean that lasts becomes the pose the limb rides in.
  limb.restGravity += (gravity - limb.restGravity) * std::min(1.0f, dt / kLeanSettle);
  Vec3 push = -turn;
  const float reach = glm::dot(limb.lever, limb.lever);
  if (reach > 1e-6f) push += glm::cross(limb.lever, pull) / reach;
  limb.swing.Step(push, dt, {limbSpring, limbDamper});

  // Shown where the limb above shows its own end: the pose is relative to the limb's bone,
  // which hangs from the bone above, not from that bone's pose.
  Vec3 at(0);
  engine::Quat turnAbove = engine::Identity();
  if (limb.above >= 0) {
    if (Object* up = swinging_[static_cast<size_t>(limb.above)].pose.Get()) {
      at = up->LocalPosition();
      turnAbove = up->LocalRotation();
    }
  }
  const engine::Quat inv = glm::inverse(bone.LocalRotation());
  const Vec3 offset = bone.LocalPosition();
  pose->SetLocalPosition(inv * (turnAbove * offset + at - offset));
  pose->SetLocalRotation(inv * turnAbove * bone.LocalRotation() * limb.swing.Turn());
}

void CharacterList::MakeWhole() {
  SettleLimbs();
  FreeLimbs();
}

void CharacterList::SettleLimbs() {
  for (auto& limb : swinging_) {
    if (Object* pose = limb.pose.Get()) {
      pose->SetLocalPosition(Vec3(0));
      pose->SetLocalRotation(engine::Identity());
    }
  }
  swinging_.clear();
  stepsToPose_ = 0;
}

// Freed, a limb's joint takes its frames from where its bone is as the next step starts: the
// bone stays in the riding pose for that step, so the limits hold about that pose, and takes
// the pose it shows at the step after.
void CharacterList::ShowLimbsAsPosed() {
  struct Shown {
    Object* bone;
    Vec3 position;
    engine::Quat rotation;
  };
  std::vector<Shown> shown;
  for (auto& limb : swinging_)
    if (Object* pose = limb.pose.Get())
      shown.push_back({pose->Parent(), pose->Position(), pose->Rotation()});
  SettleLimbs();
  for (const Shown& s : shown) s.bone->SetPositionAndRotation(s.position, s.rotation);
}

void CharacterList::FreeLimbs() {
  if (!IsRiding()) return;
  std::vector<engine::Ref<engine::Rigidbody>> bodies;
  bodies.swap(resting_);
  // Each limb takes the motion of the body it rode with where it shows, while that body is
  // still in the simulation.
  auto shownAt = [this](const Object& bone) {
    for (auto& limb : swinging_)
      if (Object* pose = limb.pose.Get(); pose && pose->Parent() == &bone) return pose->Position();
    return bone.Position();
  };
  std::vector<std::optional<std::pair<Vec3, Vec3>>> motion;
  for (auto& ref : bodies) {
    engine::Rigidbody* body = ref.Get();
    engine::Rigidbody* above = body ? KeptBodyAbove(body->Owner()) : nullptr;
    motion.emplace_back();
    if (above)
      motion.back().emplace(above->PointVelocity(shownAt(body->Owner())),
                            above->AngularVelocity());
  }
  for (auto& [ref, mass] : kept_)
    if (engine::Rigidbody* body = ref.Get()) body->mass = mass;
  kept_.clear();
  for (size_t i = 0; i < bodies.size(); ++i) {
    engine::Rigidbody* body = bodies[i].Get();
    if (!body) continue;
    body->SetEnabled(true);
    if (!motion[i]) continue;
    body->SetVelocity(motion[i]->first);
    body->SetAngularVelocity(motion[i]->second);
  }
  // Freed inside a fixed step, the joints join at this step's simulation; else at the next.
  stepsToPose_ = swinging_.empty() ? 0 : GetTime().inFixedStep ? 1 : 2;
}

CharacterInfo* CharacterList::ChangeCharacter(int index) {
  if (!selectedCharacterRoot) {
    for (auto& model : characters) {
      Object* root = model ? model->Parent() : nullptr;
      if (root && root->ActiveSelf()) root->SetActive(false);
    }
  }
  CharacterInfo* result = nullptr;
  for (int i = 0; i < ModelCount(); ++i) {
    Object* model = characters[i].Get();
    if (!model) continue;
    if (i != index) {
      model->SetActive(false);
      continue;
    }
    result = model->GetComponent<CharacterInfo>();
    model->SetActive(true);
    selectedCharacter = model;
    Object* root = model->Parent();
    if (root != selectedCharacterRoot.Get()) {
      if (selectedCharacterRoot) selectedCharacterRoot->SetActive(false);
      selectedCharacterRoot = root;
      if (root) root->SetActive(true);
    }
  }
  return result;
}

void CharacterList::Fields(engine::FieldList<CharacterList>& f) {
  f.Add("characters", &CharacterList::characters);
  f.Add("selectedCharacter", &CharacterList::selectedCharacter);
  f.Add("selectedCharacterRoot", &CharacterList::selectedCharacterRoot);
  f.Add("boneHip", &CharacterList::boneHip);
  f.Add("boneSpine03", &CharacterList::boneSpine03);
  f.Add("attachPlate", &CharacterList::attachPlate);
  f.Add("removeFixedPoint", &CharacterList::removeFixedPoint);
  f.Add("removeFixedPoints", &CharacterList::removeFixedPoints);
  f.Add("deliveryBox", &CharacterList::deliveryBox);
  f.Add("deliveryBoxHeight", &CharacterList::deliveryBoxHeight);
  f.Add("boxes", &CharacterList::boxes);
  f.Add("looseBones", &CharacterList::looseBones);
  f.Add("limbPoses", &CharacterList::limbPoses);
  f.Add("limbSpring", &CharacterList::limbSpring, engine::AtLeast(0));
  f.Add("limbDamper", &CharacterList::limbDamper, engine::AtLeast(0));
  f.Method("AddBox", &CharacterList::AddBox);
  f.Method("RemoveBoxes", &CharacterList::RemoveBoxes);
  f.Method("ChangeToFixedJoint", &CharacterList::ChangeToFixedJoint);
  f.Method("RemoveFixedJoint", &CharacterList::RemoveFixedJoint);
}

DASHPILE_COMPONENT(CharacterList)

}  // namespace game
