/*
 * Positions convert component by component, while rotations need care with component order and
 * unit length.
 */
#pragma once
// Conversions between our GLM types and Bullet's. Internal to engine/physics.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Math.h"

namespace engine::bt {

inline btVector3 ToBt(Vec3 v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 ToGlm(const btVector3& v) {
  return Vec3(float(v.x()), float(v.y()), float(v.z()));
}
inline btQuaternion ToBt(Quat q) {
  // Bullet takes w last, while the GLM constructor used below takes it first.
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat ToGlm(const btQuaternion& q) {
  return glm::normalize(Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())));
}
inline btTransform Pose(Vec3 p, Quat q) {
  // Normalized because btTransform turns the quaternion into a matrix.
  return btTransform(ToBt(glm::normalize(q)), ToBt(p));
}

}  // namespace engine::bt
