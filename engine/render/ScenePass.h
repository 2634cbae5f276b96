#pragma once
// Draws a frame's draw list through one camera: opaque batches, then transparent ones
// blended without depth writes, each batch one instanced draw call.
#include <epoxy/gl.h>

#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuMeshCache.h"

namespace engine {

class Camera;
struct RenderLook;

class ScenePass {
 public:
  ScenePass() = default;
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  bool Init(std::string& error);
  // Sends the frame's instances to the GPU once for every camera of the frame.
  void Upload(const DrawList& list);
  // Draws into the bound framebuffer's current viewport. Returns the draw calls made.
  int Draw(const DrawList& list, const Camera& camera, const RenderLook& look, float aspect);
  void Sweep() { meshes_.Sweep(); }

 private:
  void SetUniforms(const DrawList& list, const Camera& camera, const RenderLook& look,
                   float aspect);
  void BindInstances(size_t firstInstance);
  GlProgram program_;
  GpuMeshCache meshes_;
  GLuint instances_ = 0;
  size_t instanceCapacity_ = 0;
};

}  // namespace engine
