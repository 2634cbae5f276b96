#pragma once
// Vertex buffers of the meshes drawn, one per geometry (meshes sharing one share its buffer),
// uploaded on first use and again when it changes; dropped once the geometry itself is gone.
// A scene reloaded with meshes built from the same descriptions draws from the same buffers.
#include "engine/render/GlApi.h"

#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine {

class GpuMeshCache {
 public:
  struct Entry {
    std::weak_ptr<const MeshGeometry> geometry;
    GLuint vao = 0, vbo = 0;
    GLsizei vertexCount = 0;
    uint64_t version = ~0ull;
  };
  GpuMeshCache() = default;
  ~GpuMeshCache();
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;

  // The vertex array of the mesh's geometry, up to date. Its instance attributes (4..9) are left to
  // the caller, who points them into the frame's instance buffer.
  const Entry& Get(const std::shared_ptr<const Mesh>& mesh);
  // Frees the buffers of geometries that no longer exist.
  void Sweep();
  // Vertex data uploads so far.
  uint64_t Uploads() const { return uploads_; }

 private:
  void Upload(Entry& e, const MeshGeometry& geometry);
  std::unordered_map<const MeshGeometry*, Entry> entries_;
  uint64_t uploads_ = 0;
};

}  // namespace engine
