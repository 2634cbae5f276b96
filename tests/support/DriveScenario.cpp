#include "tests/support/DriveScenario.h"

#include <sstream>

#include "engine/core/ComponentType.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace drivescenario {

namespace {

// Drives its body along z and looks down from it every step, as a traffic car feels for the
// road.
struct GroundProbe : engine::Component {
  int hits = 0;
  engine::Rigidbody* body = nullptr;
  void FixedUpdate() override {
    if (!body) body = Owner().GetComponent<engine::Rigidbody>();
    body->SetVelocity({0, body->Velocity().y, 8});
    auto& physics = GetWorld().GetSystem<engine::PhysicsWorld>();
    const auto hit = physics.Raycast(Owner().Position(), {0, -1, 0}, 3);
    hits = hit ? 1 : 0;
  }
};

DASHPILE_COMPONENT(GroundProbe)

}  // namespace

std::string SwipeScript(long frames) {
  std::ostringstream s;
  s << "10 down 270 300\n";
  // Every four seconds: a swipe right, a swipe left, back to the middle; every twelve seconds
  // the finger lifts for a moment, and the car rolls.
  for (long at = 60; at + 240 < frames; at += 240) {
    s << at << " move 400 300\n" << at + 60 << " move 140 300\n" << at + 120 << " move 270 300\n";
    if ((at / 240) % 3 == 2) s << at + 160 << " up\n" << at + 200 << " down 270 300\n";
  }
  return s.str();
}

std::vector<engine::Object*> RayCastingBodies(engine::World& world, int count) {
  engine::Object* floor = world.CreateObject("Floor");
  floor->SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->size = {200, 1, 4000};
  std::vector<engine::Object*> bodies;
  for (int i = 0; i < count; ++i) {
    engine::Object* o = world.CreateObject("Body");
    o->SetPosition({float(i % 20) * 3 - 30, 0.5f, float(i / 20) * 5 - 40});
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->mass = 1000;
    o->AddComponent<engine::BoxCollider>()->size = {1.8f, 1, 4};
    o->AddComponent<GroundProbe>();
    bodies.push_back(o);
  }
  return bodies;
}

long RayHitsLastStep(engine::World& world) {
  long hits = 0;
  for (auto* probe : world.FindAll<GroundProbe>()) hits += probe->hits;
  return hits;
}

}  // namespace drivescenario
