/*
 * Exposes the material list as a named field for others to use.
 */
#include "course/VehicleMaterial.h"

#include "engine/core/ComponentType.h"

namespace game {

void VehicleMaterial::Fields(engine::FieldList<VehicleMaterial>& f) {
  f.Add("materials", &VehicleMaterial::materials);
}

DASHPILE_COMPONENT(VehicleMaterial)

}  // namespace game
