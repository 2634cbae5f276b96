/*
 * Maps each geometry to a vertex array and buffer, uploading when the stored version differs from
 * the geometry's. Get creates or refreshes an entry on demand, and Sweep drops entries whose
 * geometry has died. Deleting GL objects needs the context to be current, in the destructor as
 * well.
 */
#include "engine/render/GpuMeshCache.h"

#include <cstddef>

namespace engine {

namespace {

void Release(GpuMeshCache::Entry& e) {
  if (e.vbo) glDeleteBuffers(1, &e.vbo);
  if (e.vao) glDeleteVertexArrays(1, &e.vao);
  e.vbo = e.vao = 0;
}

}  // namespace

GpuMeshCache::~GpuMeshCache() {
  for (auto& [key, e] : entries_) Release(e);
}

const GpuMeshCache::Entry& GpuMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  std::shared_ptr<const MeshGeometry> geometry = mesh->Geometry();
  Entry& e = entries_[geometry.get()];
  // A freed geometry's address may be reused by a new one: the weak pointer tells them apart.
  if (e.vao && e.geometry.lock() != geometry) {
    Release(e);
    // The new geometry may carry the same version number as the dead one, so the version is reset
    // to force an upload.
    e.version = ~0ull;
  }
  // Held weakly, so the cache does not keep the geometry alive and Sweep can notice its end.
  e.geometry = geometry;
  if (!e.vao) {
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
  }
  if (e.version != geometry->version) Upload(e, *geometry);
  return e;
}

void GpuMeshCache::Upload(Entry& e, const MeshGeometry& geometry) {
  // The vertex array records the attribute layout and the buffer bound at each pointer call, so
  // both are bound first.
  glBindVertexArray(e.vao);
  glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
  const auto& v = geometry.vertices;
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(MeshVertex)), v.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, tint)));
  glBindVertexArray(0);
  e.vertexCount = GLsizei(v.size());
  e.version = geometry.version;
  ++uploads_;
}

void GpuMeshCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.geometry.expired()) {
      Release(it->second);
      // Erasing returns the next entry, so the loop advances by itself only when nothing was
      // removed.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
