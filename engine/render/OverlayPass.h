#pragma once
// Draws the UI's overlay quads over the finished 3D view, in list order, in one draw call.
#include "engine/render/GlApi.h"

#include <string>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/Overlay2D.h"

namespace engine {

class OverlayPass {
 public:
  OverlayPass() = default;
  ~OverlayPass();
  OverlayPass(const OverlayPass&) = delete;
  OverlayPass& operator=(const OverlayPass&) = delete;

  bool Init(std::string& error);
  // `screen` is the size in pixels the UI laid its quads out for; it fills the viewport.
  // Returns the number of draw calls made.
  int Draw(const Overlay2D& overlay, Vec2 screen);

 private:
  void SyncAtlas(const OverlayAtlas& atlas);
  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0, texture_ = 0;
  uint64_t atlasVersion_ = ~0ull;
  int atlasWidth_ = 0, atlasHeight_ = 0;
  bool pointSampling_ = false;
  std::vector<float> vertices_;
};

}  // namespace engine
