/*
 * Turns a car's placed wheels and visible body into simulated parts and writes them into the car's
 * fields, through which the later steps find what the earlier ones made. The physics body comes
 * first, because the wheel contacts become its children and the suspension body copies its pose.
 * The box colliders come last, because their sizes are derived from the finished wheel spheres and
 * from the visible body's bounds.
 */
#include "vehicle/VehicleRig.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshSearch.h"
#include "game/Layers.h"
#include "vehicle/MyWheelEffects.h"
#include "vehicle/VehicleCollision.h"
#include "vehicle/vehicleController.h"
#include "vehicle/wheel.h"

namespace game {

using engine::Object;
using engine::Vec3;

namespace {

// Slots 0..3: left-back, left-front, right-back, right-front.
constexpr const char* kContactNames[4] = {"colLB", "colLF", "colRB", "colRF"};
constexpr bool kFrontSlot[4] = {false, true, false, true};

Object* WheelOf(const vehicleController& car, int slot) {
  switch (slot) {
    case 0:
      return car.wheelLeftBack.Get();
    case 1:
      return car.wheelLeftFront.Get();
    case 2:
      return car.wheelRightBack.Get();
    default:
      return car.wheelRightFront.Get();
  }
}

// Returns the field itself by reference, so that BuildWheel can store the new contact object in
// it.
engine::Ref<Object>& ContactOf(vehicleController& car, int slot) {
  switch (slot) {
    case 0:
      return car.colLB;
    case 1:
      return car.colLF;
    case 2:
      return car.colRB;
    default:
      return car.colRF;
  }
}

int Layer(const Object& obj, std::string_view name) {
  // A layer that is not found has a negative index; it becomes layer 0 here, which is why the car
  // checks its layers before it calls Build.
  return std::max(0, layers::Index(obj.GetWorld(), name));
}

}  // namespace

float VehicleRig::WheelRadius(const Object& wheel) {
  const auto mesh = engine::FirstMesh(wheel);
  if (!mesh) return 0;
  const Object& scaled = wheel.ChildCount() > 0 ? *wheel.Child(0) : wheel;
  // A mesh 0.7 long in z under a y scale of 1.2 gives a radius of 0.35 * 1.2 = 0.42.
  return mesh->Bounds().size.z * 0.5f * scaled.LossyScale().y;
}

Vec3 VehicleRig::WheelMeshCenter(const Object& wheel) {
  const auto mesh = engine::FirstMesh(wheel);
  return mesh ? mesh->Bounds().center : Vec3(0);
}

engine::Bounds VehicleRig::BodyBounds(const vehicleController& car) {
  const Object& body = *car.vehicleBody;
  // A renderer on the body itself settles the matter: part objects below it are then not measured.
  if (auto* own = body.GetComponent<engine::MeshRenderer>()) return own->Bounds();
  // A body made of several part objects: all of them, but not the riders sitting on it.
  const Object* riders = car.ragdollPlayer.Get();
  // The first renderer replaces the default bounds instead of growing them, so that a default box
  // does not get into the union.
  bool any = false;
  engine::Bounds bounds;
  for (auto* r : body.GetComponentsInChildren<engine::MeshRenderer>()) {
    if (riders && (&r->Owner() == riders || r->Owner().IsDescendantOf(riders))) continue;
    if (!any)
      bounds = r->Bounds();
    else
      bounds.Encapsulate(r->Bounds());
    any = true;
  }
  return bounds;
}

void VehicleRig::Build(vehicleController& car) {
  car.horsepowerCurrent = car.horsepower;
  car.driftAngleCurrent = car.driftAngle;
  car.driftTireGripCurrent = car.driftTireGrip;
  BuildPhysicsBody(car);
  car.skidVolume = 0.6f;
  car.accelVolume = 0.4f;
  // BuildWheel writes into this list by slot index, so it needs its four entries beforehand.
  car.wheelEffect.assign(4, nullptr);
  for (int slot = 0; slot < 4; ++slot) BuildWheel(car, slot);
  BuildSuspension(car);
  AddSuspensionJoint(car);
  AddBodyBoxes(car);
}

void VehicleRig::BuildPhysicsBody(vehicleController& car) {
  engine::World& world = car.GetWorld();
  const Object& self = car.Owner();
  Vec3 mean(0);
  // Each wheel adds a quarter of its position, which puts the origin of the physics body at the
  // middle of the four wheels. This must be read before BuildWheel hands the wheels to new
  // parents.
  for (int slot = 0; slot < 4; ++slot) mean += WheelOf(car, slot)->Position() * 0.25f;

  Object* body = world.CreateObject(self.Name() + " physics");
  body->SetPositionAndRotation(mean, self.Rotation());
  body->SetLayer(Layer(self, layers::Car));
  car.physicsBody = body;

  Object* wheels = world.CreateObject(self.Name() + " wheels");
  wheels->SetPositionAndRotation(mean, self.Rotation());
  wheels->DrawWith(body);  // kept on the body's pose every frame, so drawn with it too
  car.wheels = wheels;

  auto* rb = body->AddComponent<engine::Rigidbody>();
  rb->continuousCollision = true;
  // With x and z frozen the physics cannot tip the body over; it can still spin about y, and
  // TurnRig may set any rotation directly.
  rb->freezeRotationX = true;
  rb->freezeRotationZ = true;
  rb->mass = 100;
  rb->drag = car.drag;
  rb->angularDrag = car.angularDrag;
  car.rbody = rb;
}

void VehicleRig::BuildWheel(vehicleController& car, int slot) {
  engine::World& world = car.GetWorld();
  Object* wheelObj = WheelOf(car, slot);
  Object* contact = world.CreateObject(kContactNames[slot], car.physicsBody.Get());
  contact->SetLayer(Layer(car.Owner(), layers::CarWheel));
  // Set as a world position, after the contact was created under the physics body. The sphere thus
  // sits at the mesh centre even when the wheel object's origin lies elsewhere.
  contact->SetPosition(wheelObj->Position() + WheelMeshCenter(*wheelObj));
  ContactOf(car, slot) = contact;

  auto* sphere = contact->AddComponent<engine::SphereCollider>();
  sphere->radius = WheelRadius(*wheelObj);
  sphere->material = car.tirePhysicsMat;

  auto* effects = contact->AddComponent<MyWheelEffects>();
  effects->SkidTrailTemplate = car.skidTemplate;
  car.wheelEffect[slot] = effects;

  auto* w = contact->AddComponent<wheel>();
  w->vehicleObj = &car.Owner();
  w->wheelObj = wheelObj;
  // Exactly one of the four flags is true for each contact, which tells the wheel which corner it
  // stands for.
  w->wheelLB = slot == 0;
  w->wheelLF = slot == 1;
  w->wheelRB = slot == 2;
  w->wheelRF = slot == 3;
  w->wheelHangDistance = car.wheelHangDistance;

  Object* wheels = car.wheels.Get();
  if (!kFrontSlot[slot]) {
    wheelObj->SetParent(wheels, true);
    return;
  }
  // The pivots are there for steering the front wheels visibly; they stay straight.
  Object* pivot = world.CreateObject(slot == 1 ? "turnLF" : "turnRF", wheels);
  // The pivot stands at the wheel's position with the container's rotation, so turning it would
  // turn the wheel on the spot.
  pivot->SetPositionAndRotation(wheelObj->Position(), wheels->Rotation());
  wheelObj->SetParent(pivot, true);
  (slot == 1 ? car.turnLF : car.turnRF) = pivot;
}

void VehicleRig::BuildSuspension(vehicleController& car) {
  Object* physics = car.physicsBody.Get();
  Object* suspension = car.GetWorld().CreateObject(car.Owner().Name() + " suspension");
  suspension->SetPositionAndRotation(physics->Position(), physics->Rotation());
  suspension->SetLayer(Layer(car.Owner(), layers::CarBody));
  // The visible body keeps its world pose while it changes parent; from here on it moves with the
  // suspension body and no longer with the car object.
  car.vehicleBody->SetParent(suspension, true);
  car.suspensionBody = suspension;

  auto* jb = suspension->AddComponent<engine::Rigidbody>();
  // Without gravity the light suspension body does not sag by its own weight; the joint to the ten
  // times heavier physics body carries it along.
  jb->useGravity = false;
  jb->mass = 10;
  jb->drag = 1;
  jb->angularDrag = 2;
  car.jbody = jb;
}

// Ties the suspension body to the physics body with sprung angle limits. Lengths of (5, 10, 3)
// allow a twist from -5 to 5, a first swing of 10 * 0.1 = 1 and a second swing of 3; a tension of
// 2 gives a spring of 800.
void VehicleRig::AddSuspensionJoint(vehicleController& car) {
  auto* joint = car.suspensionBody->AddComponent<engine::CharacterJoint>();
  joint->connectedBody = car.rbody;
  joint->axis = Vec3(1, 0, 0);
  joint->swingAxis = Vec3(1, 0, 0);
  const engine::SoftJointLimitSpring spring{car.suspensionTension * 400, 0.4f};
  joint->twistLimitSpring = spring;
  joint->swingLimitSpring = spring;
  const Vec3 lengths = car.suspensionLengths;
  joint->lowTwistLimit = {-lengths.x, 1};
  joint->highTwistLimit = {lengths.x, 1};
  joint->swing1Limit = {lengths.y * 0.1f, 1};
  joint->swing2Limit = {lengths.z, 1};
}

void VehicleRig::AddBodyBoxes(vehicleController& car) {
  const float track =
      glm::distance(car.wheelLeftFront->Position(), car.wheelRightFront->Position());
  const float wheelbase =
      glm::distance(car.wheelLeftFront->Position(), car.wheelLeftBack->Position());
  // The right front sphere stands for all four wheels, so every size and height below follows from
  // that one radius.
  const float r = car.colRF->GetComponent<engine::SphereCollider>()->radius;
  const float halfLength = BodyBounds(car).Extents().z;

  auto* suspensionBox = car.suspensionBody->AddComponent<engine::BoxCollider>();
  // With a track of 1.6 and a radius of 0.3 the box is 1.3 wide and 0.15 high. Centred one radius
  // above the origin, it spans 0.75 to 1.25 radii and stays clear of the wheel centres.
  suspensionBox->size = Vec3(track - r, 0.5f * r, 2 * halfLength);
  suspensionBox->center = Vec3(0, r, 0);
  suspensionBox->material = car.bodyPhysicsMat;

  // Both bodies report to the same car, so one obstacle may be reported twice in a step; the car's
  // Crash counts that as one hit.
  car.suspensionBody->AddComponent<VehicleCollision>()->vehicle = &car;
  car.physicsBody->AddComponent<VehicleCollision>()->vehicle = &car;

  car.jbody->SetCenterOfMass(Vec3(0, 1.5f * r, 0));
  car.rbody->SetCenterOfMass(Vec3(0, 0.5f * r, 0));
  // Kept so that AutoCorrect can return to it after it has lowered the centre of mass.
  car.defaultCOG = car.rbody->CenterOfMass();

  auto* physicsBox = car.physicsBody->AddComponent<engine::BoxCollider>();
  physicsBox->size = Vec3(track - r, 0.5f * r, 0.5f * wheelbase);
  physicsBox->center = Vec3(0, r, 0);
  physicsBox->material = car.bodyPhysicsMat;
}

}  // namespace game
