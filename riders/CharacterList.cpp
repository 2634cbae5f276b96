#include "riders/CharacterList.h"

#include <optional>

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Joint.h"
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
  FreeLimbs();  // every bone's body goes out on its own, to come back on its own
  auto off = [&](auto parts) {
    for (engine::Component* part : parts) {
      if (!part->Enabled()) continue;
      part->SetEnabled(false);
      posed_.emplace_back(part);
    }
  };
  // Bodies before their colliders. A joint needs its bodies, so the joints rest with them and
  // take their frames from the pose once the bodies are back.
  off(boneHip->GetComponentsInChildren<engine::Rigidbody>(true));
  off(boneHip->GetComponentsInChildren<engine::Collider>(true));
}

void CharacterList::MakeRagdoll(Vec3 velocity) {
  if (!IsPosed()) return;
  std::vector<engine::Ref<engine::Component>> parts;
  parts.swap(posed_);
  // Back in the reverse order: colliders, then bodies.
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
void CharacterList::OnDisable() {
  FreeLimbs();
}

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
  FreeLimbs();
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
}

void CharacterList::FreeLimbs() {
  if (!IsRiding()) return;
  std::vector<engine::Ref<engine::Rigidbody>> bodies;
  bodies.swap(resting_);
  // Each limb takes the motion of the body it rode with, while that is still in the
  // simulation.
  std::vector<std::optional<std::pair<Vec3, Vec3>>> motion;
  for (auto& ref : bodies) {
    engine::Rigidbody* body = ref.Get();
    engine::Rigidbody* above = body ? KeptBodyAbove(body->Owner()) : nullptr;
    motion.emplace_back();
    if (above)
      motion.back().emplace(above->PointVelocity(body->Owner().Position()),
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
  f.Method("AddBox", &CharacterList::AddBox);
  f.Method("RemoveBoxes", &CharacterList::RemoveBoxes);
  f.Method("ChangeToFixedJoint", &CharacterList::ChangeToFixedJoint);
  f.Method("RemoveFixedJoint", &CharacterList::RemoveFixedJoint);
}

DASHPILE_COMPONENT(CharacterList)

}  // namespace game
