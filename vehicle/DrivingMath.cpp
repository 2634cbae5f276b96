/*
 * Stateless handling arithmetic that vehicleController runs each physics step. DragSample measures
 * the drag, then DragOrigin must get the same lastX and bound to carry the excess over.
 * HeadingAngle supplies the heading that MayTurn checks before TurnAmount sizes the turn.
 */
#include "vehicle/DrivingMath.h"

#include <cmath>

namespace game {

using engine::Clamp;
using engine::Vec3;

float BlendTuning(float base, float max, float level) {
  return base + (max - base) * engine::Clamp01(level);
}

float HeadingAngle(Vec3 forward) {
  const double len = std::sqrt(double(forward.x) * forward.x + double(forward.y) * forward.y +
                               double(forward.z) * forward.z);
  if (len < 1e-15) return 0;
  // Rounding can push the quotient just past 1, where acos returns NaN.
  const double cosine = std::clamp(double(forward.z) / len, -1.0, 1.0);
  const float angle = float(std::acos(cosine) * engine::kRad2Deg);
  return forward.x < 0 ? -angle : angle;
}

float DragSample(float pointerX, float lastX, int screenWidth, float maxDragDist) {
  if (screenWidth <= 0) return 0;
  const float d = (pointerX - lastX) / float(screenWidth);
  return 1000.0f * Clamp(d, -maxDragDist, maxDragDist);
}

float DragOrigin(float pointerX, float lastX, int screenWidth, float maxDragDist) {
  if (screenWidth <= 0) return pointerX;  // no screen yet: nothing measured, nothing kept
  const float bound = maxDragDist * float(screenWidth);
  const float moved = pointerX - lastX;
  if (std::fabs(moved) <= bound) return pointerX;
  // With lastX 100, pointer 154 and a bound of 32.4 pixels, the origin becomes 132.4, leaving 21.6
  // for the next step.
  return lastX + std::copysign(bound, moved);
}

float TurnAmount(float inputX, float step, float steering, float zVel) {
  // At zVel 10 the turn stays within 2 either way; at -10 a clamped 2 comes back as -2.
  const float bound = std::fabs(0.2f * zVel);
  const float s = Clamp(inputX * step * steering, -bound, bound);
  return zVel < 0 ? -s : s;
}

bool MayTurn(float inputX, float heading, float maxRotAngle) {
  if (std::fabs(inputX) < 1e-7f) return false;
  if (inputX < 0 && heading < -maxRotAngle) return false;
  if (inputX > 0 && heading > maxRotAngle) return false;
  return true;
}

}  // namespace game
