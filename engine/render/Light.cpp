/*
 * Derives the light's direction from its owner on each call, storing none, and lists its fields by
 * name.
 */
#include "engine/render/Light.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"

namespace engine {

Vec3 Light::Direction() const {
  return glm::normalize(Owner().Forward());
}

void Light::Fields(FieldList<Light>& f) {
  f.Add("color", &Light::color);
  f.Add("intensity", &Light::intensity);
}

DASHPILE_COMPONENT(Light)

}  // namespace engine
