/*
 * Each frame, Update casts a ray from the owner, turns the hit distance into a gap below the
 * contact sphere, and uses that gap for both ground contact and the visible wheel's height. Start
 * must run first, since it supplies the radius, travel limit and rest position used there. Contact
 * changes reach the car through setTouchGround, while spin is read back from the car's zVel.
 */
#include "vehicle/wheel.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "vehicle/vehicleController.h"

namespace game {

using engine::Vec3;

namespace {
// How far below its rest height the visible wheel settles when the ray finds nothing.
constexpr float kNoGroundDrop = 0.05f;
// Per-second rates at which the visible wheel rises to, or drops to, its goal.
constexpr float kRiseRate = 14;
constexpr float kDropRate = 10;
}  // namespace

void wheel::Start() {
  if (wheelObj) WheelstartPos = wheelObj->LocalPosition();
  auto* sphere = Owner().GetComponent<engine::SphereCollider>();
  radius = sphere ? sphere->radius : 0;
  suspensionRange = radius * 0.5f * wheelHangDistance;
  touchGround = false;
}

void wheel::Update() {
  const float dt = GetTime().deltaTime;
  auto& physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  const auto hit = physics.Raycast(Owner().Position(), -Owner().Up());
  float dist = kNoGroundDrop;
  bool contact = false;
  if (hit) {
    // The ray starts at the owner's position, so subtracting the radius leaves the gap under the
    // sphere. With radius 0.4 and wheelHangDistance 1 the range is 0.2: a hit at 0.55 gives 0.15,
    // which is contact.
    dist = hit->distance - radius;
    contact = dist <= suspensionRange;
  }
  if (contact != touchGround) setTouchGround(contact);

  engine::Object* visible = wheelObj.Get();
  if (!visible) return;
  goalPos = WheelstartPos;
  // A negative dist lifts the wheel above rest; only the drop is limited.
  goalPos.y = WheelstartPos.y - std::min(dist, suspensionRange);
  const Vec3 local = visible->LocalPosition();
  const float rate = local.y < goalPos.y ? kRiseRate : kDropRate;
  // Capping the step at 1 stops a long frame from overshooting the goal.
  visible->SetLocalPosition(local + (goalPos - local) * std::min(rate * dt, 1.0f));

  auto* car = vehicleObj ? vehicleObj->GetComponent<vehicleController>() : nullptr;
  const float zVel = car ? car->zVel : 0;
  visible->Rotate(engine::kRight, zVel * dt * 100);
}

void wheel::setTouchGround(bool value) {
  touchGround = value;
  auto* car = vehicleObj ? vehicleObj->GetComponent<vehicleController>() : nullptr;
  if (!car) return;
  // The first flag set wins, so a wheel reports to one side only.
  if (wheelLB)
    car->touchLB = value;
  else if (wheelLF)
    car->touchLF = value;
  else if (wheelRB)
    car->touchRB = value;
  else if (wheelRF)
    car->touchRF = value;
}

void wheel::Fields(engine::FieldList<wheel>& f) {
  f.Add("vehicleObj", &wheel::vehicleObj);
  f.Add("wheelObj", &wheel::wheelObj);
  f.Add("wheelLB", &wheel::wheelLB);
  f.Add("wheelLF", &wheel::wheelLF);
  f.Add("wheelRB", &wheel::wheelRB);
  f.Add("wheelRF", &wheel::wheelRF);
  f.Add("wheelHangDistance", &wheel::wheelHangDistance);
  f.Add("radius", &wheel::radius);
  f.Add("suspensionRange", &wheel::suspensionRange);
  f.Add("WheelstartPos", &wheel::WheelstartPos);
  f.Add("goalPos", &wheel::goalPos);
  f.Add("touchGround", &wheel::touchGround);
}

DASHPILE_COMPONENT(wheel)

}  // namespace game
