#pragma once
// A view of the scene. Looks along its object's +z with +x on the right of the screen and +y
// up. Every enabled camera on an active object draws, in order of `depth`; at equal depth
// the one enabled later draws on top.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"

namespace engine {

enum class CameraClear {
  Sky = 0,         // the scene's sky colour
  SolidColor = 1,  // clearColor
  DepthOnly = 2,   // keep what earlier cameras drew, draw over it
  Nothing = 3,
};
template <>
inline constexpr int kEnumCount<CameraClear> = 4;

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  CameraClear clearFlags = CameraClear::Sky;
  Color clearColor{0.19f, 0.3f, 0.47f, 1};
  float depth = 0;
  // Part of the screen drawn into, as fractions of it: x, y (bottom left), width, height.
  Vec4 viewport{0, 0, 1, 1};
  // Moves the view off the object's place, along the camera's own axes, without moving the
  // object (a shake over whatever follow code places it). Set every frame by its owner.
  Vec3 viewOffset{0, 0, 0};

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  // A world point on a screen of w×h pixels: x, y in pixels from the bottom left, z the
  // distance in front of the camera (negative behind it).
  Vec3 WorldToScreenPoint(Vec3 world, int w, int h) const;
  // The order in which cameras were enabled; later ones draw on top at equal depth.
  long EnableOrder() const { return enableOrder_; }

  void OnEnable() override;
  void OnDisable() override;
  static void Fields(FieldList<Camera>& f);

 private:
  long enableOrder_ = 0;
};

}  // namespace engine
