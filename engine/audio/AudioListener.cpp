/*
 * Enabling hands the AudioSystem a raw pointer to the component and disabling erases it, so only
 * enabled listeners are consulted.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"

namespace engine {

DASHPILE_COMPONENT(AudioListener)

void AudioListener::OnEnable() {
  GetWorld().GetSystem<AudioSystem>().Register(*this);
}
void AudioListener::OnDisable() {
  GetWorld().GetSystem<AudioSystem>().Unregister(*this);
}

}  // namespace engine
