#pragma once
// A bump or scrape when something hits this object: on each contact that begins hard enough,
// `clip` plays once on the object's AudioSource, louder the harder the hit. Put it on walls,
// barriers or a car body:
//   {"type": "ImpactSound", "clip": "WallThud", "minImpulse": 60, "fullImpulse": 900}
// A hit softer than `minImpulse` is silent; one at `fullImpulse` or more plays at `volume`;
// between the two the level rises from a third of it. Sounds come at most every
// `minInterval` seconds of real time, so a car grinding along a wall does not stutter.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"

namespace engine {

class ImpactSound : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float minImpulse = 50;    // newton seconds
  float fullImpulse = 800;  // newton seconds
  float volume = 1;         // 0..1 at full impulse
  float minInterval = 0.15f;

  // The level of the last sound made (0 before the first).
  float LastVolume() const { return lastVolume_; }
  // The level a hit of this impulse plays at; 0 for none.
  float VolumeFor(float impulse) const;

  void OnCollisionEnter(const Collision& collision) override;
  static void Fields(FieldList<ImpactSound>& f);

 private:
  float lastVolume_ = 0;
  double lastTime_ = -1e9;
};

}  // namespace engine
