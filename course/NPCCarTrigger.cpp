/*
 * Turns trigger events of the sensor into the parent car's isBreakTime flag, which NPCCar reads in
 * its physics step. Start must find the car on the direct parent; without one both handlers return
 * at once. The flag records the latest relevant event and is not a count.
 */
#include "course/NPCCarTrigger.h"

#include <string_view>

#include "course/NPCCar.h"
#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/Layers.h"

namespace game {

namespace {

bool OnAnyLayer(const engine::Object& o, std::initializer_list<std::string_view> names) {
  for (std::string_view l : names)
    if (layers::IsOn(&o, l)) return true;
  return false;
}

}  // namespace

void NPCCarTrigger::Start() {
  engine::Object* parent = Owner().Parent();
  npcCar = parent ? parent->GetComponent<NPCCar>() : nullptr;
}

// The car's own colliders lie on it or below it and must not make it brake. Dereferences npcCar,
// so callers test that first.
bool NPCCarTrigger::IsOwnCar(const engine::Collider& other) const {
  const engine::Object& o = other.Owner();
  const engine::Object& car = npcCar->Owner();
  return &o == &car || o.IsDescendantOf(&car);
}

void NPCCarTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!npcCar || IsOwnCar(other)) return;
  if (OnAnyLayer(other.Owner(), {layers::NPCCar, layers::NPC})) npcCar->isBreakTime = true;
}

void NPCCarTrigger::OnTriggerExit(engine::Collider& other) {
  if (!npcCar || IsOwnCar(other)) return;
  if (OnAnyLayer(other.Owner(), {layers::NPCCar, layers::NPC, layers::Obstacle})) npcCar->isBreakTime = false;
}

void NPCCarTrigger::Fields(engine::FieldList<NPCCarTrigger>& f) {
  f.Add("npcCar", &NPCCarTrigger::npcCar);
}

DASHPILE_COMPONENT(NPCCarTrigger)

}  // namespace game
