#pragma once
// Keeps the flung rider in sight after a crash. The follow camera stands behind and above the
// rider, and a rider thrown off the road can land with a tree, a lamp or a building between
// them. While the car is crashed (Crash, Explosion, Dead), each frame before drawing this
// looks along the line from the camera to the rider for anything tall of the course (the
// world bounds of the renderers under `occluders`, `minHeight` tall or more); when something
// stands there, the camera moves along that line to just past it, or, when that would bring
// it closer than `minDistance`, up above the rider, and looks at the rider. The follow camera's
// own pose is put back before the next physics step, so its smoothing carries on undisturbed.
// With nothing in the way, a view that has lost the rider off screen (one that follows the car)
// turns to it.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class vehicleController;

class ClearView : public engine::Component {
 public:
  engine::Ref<vehicleController> car;     // found in the scene when empty
  engine::Ref<engine::Object> occluders;  // the course objects' root
  float minHeight = 1.5f;    // lower things (road pieces, kerbs, cones) do not hide a rider
  float margin = 0.8f;       // kept clear around the rider and past a blocker
  float minDistance = 3;     // closest the camera comes along the line
  float overHeight = 9;      // above the rider when the line is blocked up close

  // Whether the view was moved this frame.
  bool Moved() const { return saved_.has_value(); }

  void FixedUpdate() override;
  void LateUpdate() override;

  static void Fields(engine::FieldList<ClearView>& f);

 private:
  struct Pose {
    engine::Vec3 position;
    engine::Quat rotation;
  };
  void Restore();
  // How far along eye..target the last tall thing in the way ends (0..1), or nothing.
  std::optional<float> BlockedUntil(engine::Vec3 eye, engine::Vec3 target) const;
  vehicleController* Car();
  // The point shows on screen from the camera's pose now, clear of the edges.
  bool InView(engine::Vec3 point) const;

  std::optional<Pose> saved_;
};

}  // namespace game
