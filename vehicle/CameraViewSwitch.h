#pragma once
// Keeps exactly one of the camera views active and steps to the next one on the V key.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"

namespace game {

class CameraViewSwitch : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> gameViews;
  int currentView = 0;

  // Activates view `currentView` (0 when out of range) and deactivates the others.
  void SelectGameView();
  void NextGameView();

  void Start() override { SelectGameView(); }
  void Update() override;

  static void Fields(engine::FieldList<CameraViewSwitch>& f);
};

}  // namespace game
