#pragma once
// A component that keeps every physics report its object receives, and can act on them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace physicstest {

class PhysicsProbe : public engine::Component {
 public:
  std::vector<engine::Collision> collisions;
  std::vector<std::string> triggerEnters;  // names of the other colliders' objects
  std::vector<std::string> triggerExits;
  std::function<void(PhysicsProbe&, const engine::Collision&)> onCollision;
  std::function<void(PhysicsProbe&, engine::Collider&)> onTrigger;
  // Outlives the probe: "<own object>:collision:<other>", ":enter:", ":exit:".
  std::shared_ptr<std::vector<std::string>> log;

  void OnCollisionEnter(const engine::Collision& c) override {
    collisions.push_back(c);
    Note("collision", c.gameObject ? c.gameObject->Name() : "?");
    if (onCollision) onCollision(*this, c);
  }
  void OnTriggerEnter(engine::Collider& other) override {
    triggerEnters.push_back(other.Owner().Name());
    Note("enter", other.Owner().Name());
    if (onTrigger) onTrigger(*this, other);
  }
  void OnTriggerExit(engine::Collider& other) override {
    triggerExits.push_back(other.Owner().Name());
    Note("exit", other.Owner().Name());
  }

 private:
  void Note(const char* what, const std::string& other) {
    if (log) log->push_back(Owner().Name() + ":" + what + ":" + other);
  }
};

}  // namespace physicstest
