/*
 * Counts a shake down in LateUpdate and writes its offset to the Camera on the same object, whose
 * ViewMatrix adds it to the drawn position. Shake() only refills the timer. With no time left the
 * offset is zero.
 */
#include "engine/render/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

DASHPILE_COMPONENT(CameraShake)

void CameraShake::Shake() {
  left_ = duration;
}

// Two swings a little out of step, so the view wobbles rather than slides on a line.
Vec3 CameraShake::Offset() const {
  if (left_ <= 0 || duration <= 0) return Vec3(0);
  // Fades linearly: amplitude 0.25 with 0.15 of 0.3 seconds left gives 0.125.
  const float strength = amplitude * left_ / duration;
  const float turn = 360 * kDeg2Rad * phase_;
  return Vec3(std::sin(turn), std::cos(turn * 1.3f + 0.7f), 0) * strength;
}

void CameraShake::LateUpdate() {
  const float dt = GetTime().unscaledDeltaTime;
  phase_ += frequency * dt;
  left_ = std::max(left_ - dt, 0.0f);
  if (auto* camera = Owner().GetComponent<Camera>()) camera->viewOffset = Offset();
}

void CameraShake::OnDisable() {
  left_ = 0;
  // Without this the last offset would stay on the camera.
  if (auto* camera = Owner().GetComponent<Camera>()) camera->viewOffset = Vec3(0);
}

void CameraShake::Fields(FieldList<CameraShake>& f) {
  using C = CameraShake;
  f.Add("amplitude", &C::amplitude, AtLeast(0)).Add("duration", &C::duration, AtLeast(0));
  f.Add("frequency", &C::frequency, AtLeast(0));
  f.Method("Shake", &C::Shake);
}

}  // namespace engine
