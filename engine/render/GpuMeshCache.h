#pragma once
// Vertex buffers of the meshes drawn, uploaded on first use and again when a mesh changes;
// dropped once the mesh itself is gone.
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine {

class GpuMeshCache {
 public:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    GLuint vao = 0, vbo = 0;
    GLsizei vertexCount = 0;
    uint64_t version = ~0ull;
  };
  GpuMeshCache() = default;
  ~GpuMeshCache();
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;

  // The mesh's vertex array, up to date. Its instance attributes (4..9) are left to the
  // caller, who points them into the frame's instance buffer.
  const Entry& Get(const std::shared_ptr<const Mesh>& mesh);
  // Frees the buffers of meshes that no longer exist.
  void Sweep();

 private:
  static void Upload(Entry& e, const Mesh& mesh);
  std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace engine
