#pragma once
// The colour variants of one car model. It does nothing itself: whoever paints a car (the
// shop, the garage, traffic) picks a variant from it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/render/Material.h"

namespace game {

class VehicleMaterial : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::Material>> materials;

  static void Fields(engine::FieldList<VehicleMaterial>& f);
};

}  // namespace game
