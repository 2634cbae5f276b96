/*
 * Asks the world on start to destroy the owning object after the delay, with negative delays
 * counted as zero.
 */
#include "engine/render/DestroyAfter.h"

#include "engine/core/ComponentType.h"
#include "engine/core/World.h"

namespace engine {

void DestroyAfter::Start() {
  GetWorld().Destroy(&Owner(), std::max(delay, 0.0f));
}

void DestroyAfter::Fields(FieldList<DestroyAfter>& f) {
  f.Add("delay", &DestroyAfter::delay);
}

DASHPILE_COMPONENT(DestroyAfter)

}  // namespace engine
