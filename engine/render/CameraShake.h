#pragma once
// Shakes the view of the camera on its object for a moment: the view swings sideways and up
// and down by up to `amplitude` units, `frequency` times a second, dying away over `duration`
// seconds of real time (so a shake keeps its pace when the game is slowed). The camera's
// object stays where its follow code puts it; only the view is offset.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"

namespace engine {

class CameraShake : public Component {
 public:
  float amplitude = 0.25f;  // units
  float duration = 0.3f;    // seconds
  float frequency = 22;     // swings a second

  // Starts a shake at full strength (a shake under way starts over).
  void Shake();
  // Seconds of shake left.
  float Left() const { return left_; }
  // The view offset now, along the camera's right and up.
  Vec3 Offset() const;

  void LateUpdate() override;
  void OnDisable() override;

  static void Fields(FieldList<CameraShake>& f);

 private:
  float left_ = 0;
  float phase_ = 0;
};

}  // namespace engine
