#pragma once
// Draws a frame's draw list through one camera, in the list's order: solid batches, then
// the blended ground marks and blob shadows (depth-tested, not written, pulled towards the
// camera so that they never flicker into the ground), then see-through batches and puffs.
// Each batch is one instanced draw call; all shadows are one, all puffs another.
#include "engine/render/GlApi.h"

#include <string>
#include <vector>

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
  // Draws what `list` keeps for the camera (after DrawList::View) into the bound framebuffer's
  // current viewport. Returns the draw calls made.
  int Draw(const DrawList& list, const Camera& camera, const RenderLook& look, float aspect);
  // Draws a triangle (and a spot) over the bound framebuffer's viewport with every program and
  // state Draw uses (solid, ground mark and see-through; one-sided, mirrored and two-sided;
  // shadows and puffs), so that a driver that builds its code for each of them on first use
  // (llvmpipe) has done so before the frames that need them. The caller clears what it leaves.
  // Returns the draw calls made.
  int WarmUp();
  void Sweep() { meshes_.Sweep(); }
  uint64_t MeshUploads() const { return meshes_.Uploads(); }

 private:
  void Upload(const std::vector<DrawInstance>& instances, const std::vector<Sprite>& shadows,
              const std::vector<Sprite>& puffs);
  int DrawLayers(GpuMeshCache& meshes, const std::vector<DrawBatch>& batches,
                 const std::vector<Sprite>& shadows, const std::vector<Sprite>& puffs);
  void SetUniforms(const DrawList& list, const Camera& camera, const RenderLook& look,
                   const Mat4& viewProjection);
  void SetSpriteUniforms(const Camera& camera, const RenderLook& look, const Mat4& viewProjection);
  void BindInstances(size_t firstInstance);
  void SetBlending(bool on);
  void SetDecal(bool on);
  int DrawBatches(GpuMeshCache& meshes, const std::vector<DrawBatch>& batches, size_t from,
                  size_t to);
  int DrawSprites(const std::vector<Sprite>& sprites, size_t first);

  GlProgram program_, sprites_;
  GpuMeshCache meshes_;
  GLuint instances_ = 0;
  size_t instanceCapacity_ = 0;
  GLuint spriteVao_ = 0, corners_ = 0, spriteInstances_ = 0;
  size_t spriteCapacity_ = 0;
  std::vector<Sprite> spriteData_;
};

}  // namespace engine
