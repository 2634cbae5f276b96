#pragma once
// Vectors, rotations and the small helpers the game's formulas use.
// Axes: x is sideways (right), y is up, z is forward along the road. Angles in the game's
// API are degrees; a positive turn about y takes +z towards +x.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA, components 0..1.
using Color = glm::vec4;

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

inline float Clamp(float v, float lo, float hi) {
  return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}

inline Quat Identity() {
  return Quat(1, 0, 0, 0);
}

// Rotation of `degrees` about `axis` (need not be unit length; zero gives identity).
inline Quat AngleAxis(float degrees, Vec3 axis) {
  float len = glm::length(axis);
  if (len < 1e-12f) return Identity();
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

// Euler angles in degrees, applied z first, then x, then y (roll, pitch, yaw), so that
// y alone is the heading and x alone tilts the nose down for positive values.
inline Quat FromEuler(Vec3 degrees) {
  return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) * AngleAxis(degrees.z, kForward);
}

// Inverse of FromEuler, each angle in [0, 360).
Vec3 ToEuler(Quat q);

// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
// A zero forward gives identity.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

// Heading in degrees of a direction about the vertical axis: 0 along +z, 90 along +x.
inline float YawOf(Vec3 dir) {
  return std::atan2(dir.x, dir.z) * kRad2Deg;
}

// Axis-aligned box in world (or local) space.
struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 size{0, 0, 0};
  Vec3 Extents() const { return size * 0.5f; }
  Vec3 Min() const { return center - Extents(); }
  Vec3 Max() const { return center + Extents(); }
  static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
  void Encapsulate(Vec3 p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
  void Encapsulate(const Bounds& b) {
    *this = FromMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max()));
  }
};

// Wraps an angle in degrees into [0, 360).
inline float Repeat360(float a) {
  return a - std::floor(a / 360.0f) * 360.0f;
}

}  // namespace engine
