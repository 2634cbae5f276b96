#pragma once
// Draws a mesh at its object's transform with a material. Enabled = visible.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;

  // The mesh's local bounds carried through the object's transform: a world-space box that
  // holds the transformed mesh box (an empty box at the object's position without a mesh).
  // Needs no GL.
  engine::Bounds Bounds() const;

  static void Fields(FieldList<MeshRenderer>& f);
};

}  // namespace engine
