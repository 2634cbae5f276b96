#pragma once
// The sensing volume in front of a traffic car (a trigger collider, child of the car): other
// traffic or a pedestrian inside makes the car brake; one leaving lets it go again.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"

namespace game {

class NPCCar;

class NPCCarTrigger : public engine::Component {
 public:
  engine::Ref<NPCCar> npcCar;  // the car of the parent, found at first start

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  static void Fields(engine::FieldList<NPCCarTrigger>& f);

 private:
  bool IsOwnCar(const engine::Collider& other) const;
};

}  // namespace game
