#pragma once
// "The first mesh found on an object or its children", as the car's set-up measures its
// wheels and body with it.
#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

class Object;
class MeshRenderer;

// The first MeshRenderer on `obj` or below it (self first, then the children depth first),
// inactive objects included; nullptr when there is none.
MeshRenderer* FirstMeshRenderer(const Object& obj);
// The shared mesh of the first mesh renderer or skinned renderer, found the same way, that
// has one; nullptr when none has.
std::shared_ptr<Mesh> FirstMesh(const Object& obj);

}  // namespace engine
