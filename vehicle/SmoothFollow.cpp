/*
 * Chases the target in two steps: first it eases its own heading and height towards the wanted
 * ones, then it rebuilds its position from them and looks at the target. No state is kept between
 * steps, since the current heading and height are read back from the object itself.
 */
#include "vehicle/SmoothFollow.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Time.h"

namespace game {

using engine::Clamp01;
using engine::Vec3;

float ShortestTurn(float from, float to) {
  float delta = std::clamp(engine::Repeat360(to - from), 0.0f, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20.
  if (delta > 180) delta -= 360;
  return delta;
}

void SmoothFollow::UpdateFollow() {
  engine::Object* t = target.Get();
  if (!t) return;
  engine::Object& self = Owner();
  const float step = GetTime().deltaTime;

  const float wantedHeading = t->EulerAngles().y;
  const float wantedHeight = t->Position().y + height + heightAdd;
  float heading = self.EulerAngles().y;
  float y = self.Position().y;

  // With damping 3 and a step of 0.02 this covers 6% of the remaining turn; the clamp keeps a long
  // step from overshooting.
  heading += ShortestTurn(heading, wantedHeading) * Clamp01(rotationDamping * step);
  y += (wantedHeight - y) * Clamp01(heightDamping * step);

  const Vec3 back = engine::AngleAxis(heading, engine::kUp) * engine::kForward;
  Vec3 p = t->Position() - back * (distance + distanceAdd);
  p.y = y;
  self.SetPosition(p);
  self.LookAt(t->Position());
}

void SmoothFollow::Fields(engine::FieldList<SmoothFollow>& f) {
  f.Add("target", &SmoothFollow::target);
  f.Add("distance", &SmoothFollow::distance);
  f.Add("height", &SmoothFollow::height);
  f.Add("distanceAdd", &SmoothFollow::distanceAdd);
  f.Add("heightAdd", &SmoothFollow::heightAdd);
  f.Add("rotationDamping", &SmoothFollow::rotationDamping);
  f.Add("heightDamping", &SmoothFollow::heightDamping);
  f.Method("UpdateFollow", &SmoothFollow::UpdateFollow);
}

DASHPILE_COMPONENT(SmoothFollow)

}  // namespace game
