#pragma once
// A flat strip left behind on the ground by a moving object (a tyre's skid mark). While
// `emitting`, a new point is laid whenever the object has moved `minVertexDistance`; points
// fade and disappear `lifetime` seconds after they were laid. Points are in world space, so
// the strip stays where it was laid when the object moves on or is detached. Switching
// `emitting` off and on again leaves a gap: the points laid after it start a new strip.
// A trail is drawn blended after everything solid and pulled towards the camera in depth, so
// a mark lying just above the road never flickers into it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"

namespace engine {

class TrailRenderer : public Component {
 public:
  float width = 0.3f;
  float lifetime = 5;  // seconds
  Color color{0.1f, 0.1f, 0.1f, 0.8f};
  float minVertexDistance = 0.2f;
  float lift = 0.02f;  // drawn this far above the points, clear of the road surface
  bool emitting = true;

  struct Point {
    Vec3 position;
    double time;            // scaled seconds when laid
    bool newStrip = false;  // not joined to the point before it
  };
  const std::vector<Point>& Points() const { return points_; }
  void Clear() { points_.clear(); }
  void StartEmitting() { emitting = true; }
  void StopEmitting() { emitting = false; }
  // Two vertices per point (left, right edge), world space, with the faded colour.
  void BuildStrip(std::vector<Vec3>& positions, std::vector<Color>& colors) const;

  void OnEnable() override;
  void LateUpdate() override;
  static void Fields(FieldList<TrailRenderer>& f);

 private:
  std::vector<Point> points_;
  bool broken_ = true;  // the next point starts a strip
};

}  // namespace engine
