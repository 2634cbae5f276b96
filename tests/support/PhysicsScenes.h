#pragma once
// Small physics set-ups shared by the physics tests and benchmarks: a floor, boxes, spheres,
// ragdolls and piles of them, and a world that steps in fixed frames.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/Layers.h"

namespace physicsscenes {

using engine::Object;
using engine::Vec3;
using engine::World;

// A world with its physics, stepped one fixed step per frame.
struct Sim {
  World world;
  engine::PhysicsWorld& physics = world.GetSystem<engine::PhysicsWorld>();

  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) world.Frame(engine::Time::kFixedStep);
  }
  void Simulate(float seconds) {
    Step(static_cast<int>(std::lround(seconds / engine::Time::kFixedStep)));
  }
};

inline engine::Rigidbody* AddBody(Object* o, float mass) {
  auto* rb = o->AddComponent<engine::Rigidbody>();
  rb->mass = mass;
  return rb;
}

// A static box whose top face lies at height `top`.
inline Object* Floor(World& w, float top = 0, Vec3 size = {200, 1, 200}) {
  Object* o = w.CreateObject("Floor");
  o->SetPosition({0, top - size.y / 2, 0});
  o->AddComponent<engine::BoxCollider>()->size = size;
  return o;
}

inline Object* StaticBox(World& w, Vec3 position, Vec3 size, std::string name = "Block") {
  Object* o = w.CreateObject(std::move(name));
  o->SetPosition(position);
  o->AddComponent<engine::BoxCollider>()->size = size;
  return o;
}

// A dynamic box (mass 0: no body, a static box).
inline Object* Box(World& w, Vec3 position, Vec3 size = {1, 1, 1}, float mass = 1,
                   std::string name = "Box") {
  Object* o = w.CreateObject(std::move(name));
  o->SetPosition(position);
  if (mass > 0) AddBody(o, mass);
  o->AddComponent<engine::BoxCollider>()->size = size;
  return o;
}

inline Object* Sphere(World& w, Vec3 position, float radius = 0.5f, float mass = 1,
                      std::string name = "Sphere") {
  Object* o = w.CreateObject(std::move(name));
  o->SetPosition(position);
  if (mass > 0) AddBody(o, mass);
  o->AddComponent<engine::SphereCollider>()->radius = radius;
  return o;
}

// `count` unit boxes on a grid above the floor, a little apart so that they drop and settle.
inline std::vector<Object*> BoxField(World& w, int count, float height = 0.6f) {
  std::vector<Object*> boxes;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  for (int i = 0; i < count; ++i) {
    const float x = (i % side - side / 2) * 1.5f;
    const float z = (i / side - side / 2) * 1.5f;
    boxes.push_back(Box(w, {x, height + (i % 3) * 0.3f, z}));
  }
  return boxes;
}

// One limb bone: a body with a collider, tied to its parent bone by a character joint.
inline Object* Bone(World& w, Object* parent, const std::string& name, Vec3 local,
                    engine::ColliderShape shape, float mass) {
  Object* o = w.CreateObject(name, parent);
  o->SetLocalPosition(local);
  o->SetLayer(std::max(0, game::layers::Index(w, game::layers::RagDoll)));
  auto* rb = AddBody(o, mass);
  rb->drag = 0.1f;
  if (shape.kind == engine::ColliderShape::Sphere) {
    o->AddComponent<engine::SphereCollider>()->radius = shape.radius;
  } else if (shape.kind == engine::ColliderShape::Capsule) {
    auto* c = o->AddComponent<engine::CapsuleCollider>();
    c->radius = shape.radius;
    c->height = shape.height;
    c->direction = shape.direction;
  } else {
    o->AddComponent<engine::BoxCollider>()->size = shape.size;
  }
  if (parent) {
    auto* j = o->AddComponent<engine::CharacterJoint>();
    j->connectedBody = parent->GetComponent<engine::Rigidbody>();
    j->lowTwistLimit = {-20, 0};
    j->highTwistLimit = {20, 0};
    j->swing1Limit = {30, 0};
    j->swing2Limit = {30, 0};
  }
  return o;
}

// A rider-sized ragdoll of 11 bones: hip, spine, head, two arms and two legs of two bones each.
// Returns the hip.
inline Object* Ragdoll(World& w, Vec3 hipPosition, Object* parent = nullptr) {
  Object* hip =
      Bone(w, nullptr, "Hip", {0, 0, 0}, engine::ColliderShape::MakeBox({0.3f, 0.2f, 0.2f}), 3);
  if (parent) hip->SetParent(parent, false);
  hip->SetPosition(hipPosition);
  Object* spine =
      Bone(w, hip, "Spine", {0, 0.3f, 0}, engine::ColliderShape::MakeBox({0.3f, 0.35f, 0.2f}), 3);
  Bone(w, spine, "Head", {0, 0.35f, 0}, engine::ColliderShape::MakeSphere(0.12f), 1);
  for (int side : {-1, 1}) {
    const std::string s = side < 0 ? "L" : "R";
    Object* upperArm = Bone(w, spine, "UpperArm" + s, {side * 0.25f, 0.1f, 0},
                            engine::ColliderShape::MakeCapsule(0.05f, 0.28f, 0), 0.8f);
    Bone(w, upperArm, "LowerArm" + s, {side * 0.28f, 0, 0},
         engine::ColliderShape::MakeCapsule(0.045f, 0.26f, 0), 0.6f);
    Object* upperLeg = Bone(w, hip, "UpperLeg" + s, {side * 0.1f, -0.3f, 0},
                            engine::ColliderShape::MakeCapsule(0.07f, 0.4f, 1), 1.5f);
    Bone(w, upperLeg, "LowerLeg" + s, {0, -0.42f, 0},
         engine::ColliderShape::MakeCapsule(0.06f, 0.4f, 1), 1.2f);
  }
  return hip;
}

// `count` ragdolls dropped in a heap above a platform, a body of its own: kinematic (moved by
// its transform) or dynamic (driven by its velocity, held level as a car body is).
inline Object* RagdollPile(World& w, int count, bool kinematicPlatform) {
  Object* platform = Box(w, {0, 0.5f, 0}, {4, 0.5f, 6}, 200, "Platform");
  auto* rb = platform->GetComponent<engine::Rigidbody>();
  rb->isKinematic = kinematicPlatform;
  rb->useGravity = false;
  rb->freezePositionY = true;
  rb->freezeRotationX = rb->freezeRotationY = rb->freezeRotationZ = true;
  for (int i = 0; i < count; ++i)
    Ragdoll(w, {(i % 3 - 1) * 0.6f, 2.0f + i * 0.5f, (i % 2) * 0.5f - 0.25f});
  return platform;
}

// Moves the platform one step along z at `speed`, the way its kind is moved.
inline void DrivePlatform(Object* platform, float speed) {
  auto* rb = platform->GetComponent<engine::Rigidbody>();
  if (rb->isKinematic)
    platform->SetPosition(platform->Position() + Vec3(0, 0, speed * engine::Time::kFixedStep));
  else
    rb->SetVelocity({0, 0, speed});
}

// Lets the pile land on the platform standing still, then speeds it up to `speed` gently
// enough (2 m/s^2) that friction takes the riders along.
inline void StartPile(Sim& sim, Object* platform, float speed) {
  for (int i = 0; i < 100; ++i) {
    DrivePlatform(platform, 0);
    sim.Step();
  }
  for (float v = 0; v < speed;) {
    v = std::min(v + 2 * engine::Time::kFixedStep, speed);
    DrivePlatform(platform, v);
    sim.Step();
  }
}

}  // namespace physicsscenes
