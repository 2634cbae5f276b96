/*
 * Trails the car during physics steps and sets the camera's field of view each frame. Both paths
 * get the car through Car(), which adopts the scene's first car when the link is empty and
 * switches the look-at target along with it.
 */
#include "vehicle/cam.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "vehicle/vehicleController.h"

namespace game {

using engine::Vec3;

namespace {
constexpr int kTargetFrameRate = 60;
constexpr float kMaxFieldOfViewFactor = 2.5f;

vehicleController* CarOf(const engine::Object* car) {
  return car ? car->GetComponent<vehicleController>() : nullptr;
}
}  // namespace

float cam::FieldOfViewFor(float initFOV, float zVel, float effect) {
  // With an initial view of 60 and an effect of 0.5, a speed of 20 gives 70; reversing stays at 60
  // and the widening stops at 150.
  return engine::Clamp(initFOV + zVel * effect, initFOV, kMaxFieldOfViewFactor * initFOV);
}

engine::Object* cam::Car() {
  if (!carObj) {
    auto* car = GetWorld().FindFirst<vehicleController>();
    if (!car) return nullptr;
    carObj = &car->Owner();
    // Changed together with the car, or the camera would follow one car and look at another.
    lookPos = car->physicsBody;
  }
  return carObj.Get();
}

void cam::Start() {
  GetWorld().GetTime().targetFrameRate = kTargetFrameRate;
  // A car linked beforehand skips the search in Car(), so its look-at target is set here.
  if (auto* car = CarOf(carObj)) lookPos = car->physicsBody;
  myCam = Owner().GetComponent<engine::Camera>();
  if (myCam) initFOV = myCam->fieldOfView;
}

void cam::Update() {
  auto* car = CarOf(Car());
  if (!myCam || !car) return;
  myCam->fieldOfView = FieldOfViewFor(initFOV, car->zVel, FieldOfViewEffect);
}

void cam::FixedUpdate() {
  engine::Object* car = Car();
  if (!car) return;
  const Vec3 c = car->Position();
  if (useCarRotation)
    goalPos = c + car->Forward() * followPosition.z + car->Up() * followPosition.y +
              car->Right() * followPosition.x;
  else
    goalPos = c + followPosition;
  engine::Object& self = Owner();
  // A speed of 5 and a step of 0.02 close 10% of the gap.
  const float t = engine::Clamp01(followSpeed * GetTime().deltaTime);
  self.SetPosition(engine::Lerp(self.Position(), goalPos, t));
  const engine::Object* look = lookPos ? lookPos.Get() : car;
  self.LookAt(look->Position() + lookAtOffset);
}

void cam::Fields(engine::FieldList<cam>& f) {
  f.Add("carObj", &cam::carObj);
  f.Add("lookAtOffset", &cam::lookAtOffset);
  f.Add("followPosition", &cam::followPosition);
  f.Add("useCarRotation", &cam::useCarRotation);
  f.Add("followSpeed", &cam::followSpeed);
  f.Add("FieldOfViewEffect", &cam::FieldOfViewEffect);
}

DASHPILE_COMPONENT(cam)

}  // namespace game
