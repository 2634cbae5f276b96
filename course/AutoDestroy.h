#pragma once
// Removes its object once it has lived longer than `destroyTime` seconds of game time.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"

namespace game {

class AutoDestroy : public engine::Component {
 public:
  float destroyTime = 3;  // seconds
  float currentTime = 0;

  void Update() override;

  static void Fields(engine::FieldList<AutoDestroy>& f);
};

}  // namespace game
