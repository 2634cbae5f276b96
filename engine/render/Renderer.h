#pragma once
// Draws a world with OpenGL 3.3 core: every camera in depth order, then the UI's overlay
// quads. A renderer either owns an off-screen context (EGL, no display needed) or draws into
// the context current when it was made (a window's). Either way a frame is drawn into the
// renderer's own framebuffer, so it can always be read back and saved.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class Renderer {
 public:
  // Off-screen through EGL (Mesa's surfaceless platform, or the default display). Returns
  // nullptr and logs a line naming what failed when no GL 3.3 context can be had.
  static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);
  // Draws into the GL context current on this thread; each Draw ends by copying the frame to
  // that context's default framebuffer. nullptr (with a log line) when GL 3.3 is missing.
  static std::unique_ptr<Renderer> CreateForCurrentContext(int width, int height);
  ~Renderer();

  void Resize(int width, int height);
  int Width() const;
  int Height() const;
  // Cameras, then the overlay; then any screenshots the game asked for are written.
  void Draw(World& world);
  // The last drawn frame as PNG, or false (with a log line) when it cannot be written.
  bool SavePng(const std::string& path);
  // The last drawn frame, RGBA, top row first.
  std::vector<uint8_t> ReadPixels();
  // Draw calls issued by the last Draw (for the benchmark and batching checks).
  int LastDrawCalls() const;
  // Meshes' vertex data uploaded so far (a mesh is uploaded when first drawn or changed).
  uint64_t MeshUploads() const;

  class Impl;

 private:
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
