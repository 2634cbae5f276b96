#pragma once
// A renderer whose parts follow bones: bone i carries boneMeshes[i] in its own axes, so a
// ragdoll's limbs draw wherever physics throws them. `mesh`, when set, is drawn at the
// renderer's own object (the parts that do not move with a bone).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class SkinnedMeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  std::vector<Ref<Object>> bones;
  std::vector<std::shared_ptr<Mesh>> boneMeshes;  // one per bone; a missing one draws nothing
  std::shared_ptr<Material> material;

  // World-space box over every bone part (and `mesh`); an empty box at the object's
  // position when there is nothing to draw.
  engine::Bounds Bounds() const;

  static void Fields(FieldList<SkinnedMeshRenderer>& f);
};

}  // namespace engine
