#pragma once
// A demo part: turns its object about an axis and bobs it up and down. The sample scene is
// made of these; no run of the game uses it.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"

namespace game {

class Spinner : public engine::Component {
 public:
  engine::Vec3 axis{0, 1, 0};
  float degreesPerSecond = 90;  // turning speed, in frame time
  float bobHeight = 0;          // world units, up and down around the start height
  float bobPerSecond = 1;       // bobs per second, in fixed steps

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  static void Fields(engine::FieldList<Spinner>& f) {
    f.Add("axis", &Spinner::axis).Add("degreesPerSecond", &Spinner::degreesPerSecond);
    f.Add("bobHeight", &Spinner::bobHeight).Add("bobPerSecond", &Spinner::bobPerSecond);
  }

 private:
  float baseY_ = 0;
  double phase_ = 0;
};

}  // namespace game
