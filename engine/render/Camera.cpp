#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

namespace {
long nextEnableOrder = 0;
}

Mat4 Camera::ViewMatrix() const {
  // Where the camera is drawn from: between two steps when fixed steps move it.
  const Object& o = Owner();
  const Quat turn = o.DrawRotation();
  Mat4 pose = glm::translate(Mat4(1), o.DrawPosition() + turn * viewOffset) * glm::mat4_cast(turn);
  // GL looks down its -z; ours looks down +z with +x on the right. Mirroring z turns one
  // into the other (and is why front faces wind clockwise on screen).
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  float fov = Clamp(fieldOfView, 1.0f, 179.0f);
  float nearZ = std::max(nearClip, 1e-4f);
  float farZ = std::max(farClip, nearZ * 1.001f);
  return glm::perspective(fov * kDeg2Rad, std::max(aspect, 1e-4f), nearZ, farZ);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, int w, int h) const {
  Vec4 clip = ProjectionMatrix(float(w) / float(std::max(h, 1))) * ViewMatrix() * Vec4(world, 1);
  float along = glm::dot(world - Owner().Position(), Owner().Forward());
  if (std::abs(clip.w) < 1e-9f) return {w * 0.5f, h * 0.5f, along};
  Vec3 ndc = Vec3(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * w, (ndc.y * 0.5f + 0.5f) * h, along};
}

void Camera::OnEnable() {
  enableOrder_ = ++nextEnableOrder;
  GetWorld().InterpolateSteps(Owner(), true);
}

void Camera::OnDisable() {
  GetWorld().InterpolateSteps(Owner(), false);
}

void Camera::Fields(FieldList<Camera>& f) {
  f.Add("fieldOfView", &Camera::fieldOfView, Inside(0, 180));
  f.Add("nearClip", &Camera::nearClip, Above(0));
  f.Add("farClip", &Camera::farClip, Above(0));
  f.Check([](const Camera& c) {
    return c.farClip > c.nearClip ? "" : "'farClip' must be greater than 'nearClip'";
  });
  f.Add("clearFlags", &Camera::clearFlags);
  f.Add("clearColor", &Camera::clearColor);
  f.Add("depth", &Camera::depth);
  f.Add("viewport", &Camera::viewport);
}

DASHPILE_COMPONENT(Camera)

}  // namespace engine
