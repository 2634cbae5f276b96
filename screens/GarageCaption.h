#pragma once
// The garage's words about the car on show: its name (the model, and its colour where the
// paint has one, "SEDAN  SILVER"), and for a car not owned yet, the line that says how to get
// one (`lockHint`, shown exactly while the car's lock sign is).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class GarageScene;

class GarageCaption : public engine::Component {
 public:
  engine::Ref<GarageScene> garage;
  engine::Ref<engine::Text> carName;
  engine::Ref<engine::Object> lockHint;

  // The name of the display car now in front ("" before the row is built).
  std::string CurrentName() const;

  void LateUpdate() override;

  static void Fields(engine::FieldList<GarageCaption>& f);
};

}  // namespace game
