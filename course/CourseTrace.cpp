// The "course" key of headless traces: the streaming root's children, the switched-off ones
// as "placed" and the live ones as "active", and the live ones by kind. Null in a scene
// without a streaming root.
#include "course/CourseNPC.h"
#include "course/ItemObject.h"
#include "course/NPCCar.h"
#include "course/StreamingManager.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "game/Layers.h"

namespace game {

namespace {

// Looks at the object and its direct children, no deeper. An object that carries the Obstacle
// layer on a grandchild is counted as scenery.
bool IsObstacle(const engine::Object& o) {
  if (layers::IsOn(&o, layers::Obstacle)) return true;
  for (auto& child : o.Children())
    if (layers::IsOn(child.get(), layers::Obstacle)) return true;
  return false;
}

nlohmann::json DescribeCourse(engine::World& world) {
  auto* streaming = world.FindFirst<StreamingManager>();
  if (!streaming) return nullptr;
  int placed = 0, active = 0, traffic = 0, crashed = 0, walkers = 0, dead = 0, gold = 0,
      speedUps = 0, passengers = 0, obstacles = 0, scenery = 0;
  for (auto& child : streaming->Owner().Children()) {
    const engine::Object& o = *child;
    // An object marked for destruction is still in the child list, so it is skipped before either
    // total. With ten children, one marked, six switched off and three on, the result is placed 6
    // and active 3.
    if (o.MarkedForDestroy()) continue;
    if (!o.ActiveSelf()) {
      ++placed;
      continue;
    }
    ++active;
    // The first match decides, so an active object lands in one kind at the most. The car is
    // looked up on the object itself, the walker and the item also below it. The obstacle test
    // comes after them, so a car or item with an Obstacle child keeps its own kind.
    if (auto* car = o.GetComponent<NPCCar>()) {
      ++(car->crashed ? crashed : traffic);
    } else if (auto* npc = o.GetComponentInChildren<CourseNPC>()) {
      ++(npc->crash ? dead : walkers);
    } else if (auto* item = o.GetComponentInChildren<ItemObject>()) {
      switch (item->itemType) {
        case ItemObject::ItemType::Gold: ++gold; break;
        case ItemObject::ItemType::SpeedUp: ++speedUps; break;
        case ItemObject::ItemType::Passenger: ++passengers; break;
      }
    } else if (IsObstacle(o)) {
      ++obstacles;
    } else {
      ++scenery;
    }
  }
  return {{"placed", placed},         {"active", active},         {"traffic", traffic},
          {"trafficCrashed", crashed}, {"pedestrians", walkers},   {"pedestriansDead", dead},
          {"gold", gold},             {"speedUps", speedUps},     {"passengers", passengers},
          {"obstacles", obstacles},   {"scenery", scenery}};
}

const engine::TraceKey courseKey("course", DescribeCourse);

}  // namespace

}  // namespace game
