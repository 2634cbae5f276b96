#pragma once
// Gives its object a material drawn from `materials` when it first starts: the mesh renderer
// on the object, the skinned one on the object, and the first skinned one found on the object
// or below it each get a draw of their own, in that order.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/render/Material.h"

namespace game {

class RandomMaterial : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::Material>> materials;

  void Start() override;

  static void Fields(engine::FieldList<RandomMaterial>& f);

 private:
  std::shared_ptr<engine::Material> Draw();
};

}  // namespace game
