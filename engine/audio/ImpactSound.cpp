/*
 * Maps a contact's impulse to a loudness and plays the clip once on the owner's AudioSource, if
 * there is one.
 */
#include "engine/audio/ImpactSound.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"

namespace engine {

namespace {
// The softest hit that sounds plays at this part of the full level.
constexpr float kSoftestLevel = 1.0f / 3.0f;
}  // namespace

float ImpactSound::VolumeFor(float impulse) const {
  if (impulse < minImpulse || impulse <= 0) return 0;
  const float span = fullImpulse - minImpulse;
  // With the defaults, an impulse of 425 gives t = 0.5 and so two thirds of `volume`; a span of
  // zero or less skips the division and plays at full level.
  const float t = span > 0 ? Clamp01((impulse - minImpulse) / span) : 1.0f;
  return Clamp01(volume) * Lerp(kSoftestLevel, 1.0f, t);
}

void ImpactSound::OnCollisionEnter(const Collision& collision) {
  const double now = GetTime().realtimeSinceStartup;
  // Only a hit that reaches PlayOneShot restarts this wait, so soft hits cannot mute a hard one.
  if (now - lastTime_ < minInterval) return;
  const float level = VolumeFor(glm::length(collision.impulse));
  if (level <= 0) return;
  auto* source = Owner().GetComponent<AudioSource>();
  if (!source) return;
  source->PlayOneShot(clip, level);
  lastVolume_ = level;
  lastTime_ = now;
}

void ImpactSound::Fields(FieldList<ImpactSound>& f) {
  f.Add("clip", &ImpactSound::clip);
  f.Add("minImpulse", &ImpactSound::minImpulse, AtLeast(0));
  f.Add("fullImpulse", &ImpactSound::fullImpulse, AtLeast(0));
  f.Add("volume", &ImpactSound::volume, Between(0, 1));
  f.Add("minInterval", &ImpactSound::minInterval, AtLeast(0));
}

DASHPILE_COMPONENT(ImpactSound)

}  // namespace engine
