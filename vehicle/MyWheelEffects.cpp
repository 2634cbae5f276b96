#include "vehicle/MyWheelEffects.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace game {

namespace {
// A trail lies on the road this long after it was started.
constexpr float kTrailLifetime = 7;
// A trail stays on the wheel this long after its skid ended, so that it reaches the wheel.
constexpr float kTrailHold = 0.1f;
}  // namespace

void MyWheelEffects::Start() {
  skidParticles = Owner().Root()->GetComponentInChildren<engine::ParticleSystem>();
  if (skidParticles) skidParticles->Stop();
}

void MyWheelEffects::EmitTireSmoke() {
  // Without a template there is nothing to lay; the trail would otherwise wait for ever.
  if (skidding || !SkidTrailTemplate) return;
  StartRoutine(LayTrail());
}

engine::Routine MyWheelEffects::LayTrail() {
  skidding = true;
  engine::World& world = GetWorld();
  m_SkidTrail = world.Instantiate(*SkidTrailTemplate, SkidTrailTemplate->Position(),
                                  SkidTrailTemplate->Rotation());
  while (!m_SkidTrail) co_await engine::NextFrame{};
  m_SkidTrail->SetParent(&Owner(), false);
  m_SkidTrail->SetLocalPosition(engine::Vec3(0));
  m_SkidTrail->SetActive(true);
  world.Destroy(m_SkidTrail.Get(), kTrailLifetime);
}

void MyWheelEffects::EndSkidTrail() {
  if (!skidding) return;
  skidTime = 0;
  skidding = false;
}

void MyWheelEffects::Update() {
  if (!skidding && m_SkidTrail && skidTime > kTrailHold) {
    m_SkidTrail->SetParent(nullptr, true);
    m_SkidTrail = nullptr;
  }
  skidTime += GetTime().deltaTime;
}

void MyWheelEffects::Fields(engine::FieldList<MyWheelEffects>& f) {
  f.Add("SkidTrailTemplate", &MyWheelEffects::SkidTrailTemplate);
  f.Add("skidParticles", &MyWheelEffects::skidParticles);
  f.Add("skidding", &MyWheelEffects::skidding);
  f.Add("m_SkidTrail", &MyWheelEffects::m_SkidTrail);
  f.Add("skidTime", &MyWheelEffects::skidTime);
  f.Method("EmitTireSmoke", &MyWheelEffects::EmitTireSmoke);
  f.Method("EndSkidTrail", &MyWheelEffects::EndSkidTrail);
}

DASHPILE_COMPONENT(MyWheelEffects)

}  // namespace game
