#pragma once
// A wheel's skid trail: a copy of the trail template that hangs on the wheel while it skids and
// is left lying on the road when the skid ends.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class MyWheelEffects : public engine::Component {
 public:
  engine::Ref<engine::Object> SkidTrailTemplate;
  engine::Ref<engine::ParticleSystem> skidParticles;
  bool skidding = false;
  engine::Ref<engine::Object> m_SkidTrail;
  float skidTime = 0;  // seconds since the last trail ended

  // Starts laying a trail (scene events call these).
  void EmitTireSmoke();
  void EndSkidTrail();

  void Start() override;
  void Update() override;

  static void Fields(engine::FieldList<MyWheelEffects>& f);

 private:
  engine::Routine LayTrail();
};

}  // namespace game
