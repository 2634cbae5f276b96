/*
 * Draws a world into a framebuffer object of the renderer's own and passes the finished picture
 * on. The public class forwards to Impl, which holds the GL objects, the passes and the draw list.
 * Width and height are set before Init, and a Renderer is made from an Impl once Init has
 * succeeded. A frame then goes through warm-up (the first time), cameras, overlay, the copy to the
 * window when the context is the caller's, and last the queued screenshots, which therefore show
 * the overlay too.
 */
#include "engine/render/Renderer.h"

#include "engine/render/GlApi.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/OverlayPass.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScenePass.h"
#include "engine/render/Screenshot.h"

namespace engine {

class Renderer::Impl {
 public:
  // Declared before the passes: members are destroyed in reverse order, so the context outlives
  // the GL objects that the passes delete in their destructors.
  std::unique_ptr<OffscreenContext> context;  // none: draws in the caller's context
  int width = 0, height = 0;
  // Scene and overlay calls of the last frame; clears and the warm-up's calls are not added.
  int drawCalls = 0;
  // False until the first Draw and again after a Resize, whose new storage holds no frame yet;
  // SavePng refuses while it is false.
  bool drawn = false;

  bool Init(std::string& error);
  void Resize(int w, int h);
  void Draw(World& world);
  Picture Read();
  uint64_t MeshUploads() const { return scene_.MeshUploads(); }
  ~Impl();

 private:
  void DrawCameras(World& world);
  void Clear(const Camera* camera, const RenderLook& look);
  void ToDefaultFramebuffer();
  void ServeRequests(World& world);
  void WarmUp();
  bool Current();

  bool warmedUp_ = false;

  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  ScenePass scene_;
  OverlayPass overlay_;
  DrawList list_;
};

namespace {

// Enabled cameras, lowest depth first, so that a higher depth draws over a lower one. Equal depths
// go by the order in which the cameras were enabled.
std::vector<const Camera*> DrawingCameras(World& world) {
  std::vector<const Camera*> cams;
  for (Camera* c : world.FindAll<Camera>())
    if (c->Enabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->EnableOrder() < b->EnableOrder();
  });
  return cams;
}

// True when the first camera's own clear reaches the whole frame, which makes the sky clear before
// it needless. The viewport is clamped as in DrawCameras: (0, 0, 1, 1) covers the frame, while (0,
// 0, 0.5, 1) ends at 0.5 and does not.
bool CoversAndClears(const std::vector<const Camera*>& cameras) {
  if (cameras.empty()) return false;
  const Camera& first = *cameras.front();
  Vec4 v = glm::clamp(first.viewport, Vec4(0), Vec4(1));
  bool whole = v.x <= 0 && v.y <= 0 && v.x + v.z >= 1 && v.y + v.w >= 1;
  return whole &&
         (first.clearFlags == CameraClear::Sky || first.clearFlags == CameraClear::SolidColor);
}

}  // namespace

bool Renderer::Impl::Init(std::string& error) {
  if (!gl::HasNeededVersion(error)) return false;
  if (!scene_.Init(error) || !overlay_.Init(error)) return false;
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  // Allocates the storage and leaves fbo_ bound, which the completeness check below depends on.
  Resize(width, height);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the frame buffer cannot be set up";
    return false;
  }
  return true;
}

Renderer::Impl::~Impl() {
  // The passes' destructors run after this body, so the context made current here serves them as
  // well.
  if (!Current()) return;
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

// Without a context of its own the renderer takes the caller's to be current and does not check
// it.
bool Renderer::Impl::Current() {
  return !context || context->MakeCurrent();
}

void Renderer::Impl::Resize(int w, int h) {
  // A size of 0, as a minimised window may report, becomes 1, so the storage and the aspect ratio
  // stay valid.
  width = std::max(w, 1);
  height = std::max(h, 1);
  if (!Current()) return;
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  drawn = false;
}

// No camera means the sky clear. The scissor box limits what is cleared, and depth is cleared only
// while depth writes are on, which the scene pass restores after blending.
void Renderer::Impl::Clear(const Camera* camera, const RenderLook& look) {
  CameraClear flags = camera ? camera->clearFlags : CameraClear::Sky;
  if (flags == CameraClear::Nothing) return;
  if (flags == CameraClear::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
    return;
  }
  Color c = flags == CameraClear::Sky ? look.skyColor : camera->clearColor;
  glClearColor(c.r, c.g, c.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::Impl::DrawCameras(World& world) {
  const RenderLook& look = RenderSettingsOf(world);
  auto cameras = DrawingCameras(world);
  // glViewport does not limit glClear; the scissor test does, and so keeps a camera's clear inside
  // its own rectangle.
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glScissor(0, 0, width, height);
  // What no camera covers shows the sky; a first camera that covers the whole frame and
  // clears it spares that pass.
  if (!CoversAndClears(cameras)) Clear(nullptr, look);
  if (cameras.empty()) return;
  // Collected once a frame; View below then picks from it for each camera, and has to run before
  // the scene pass draws the list.
  list_.Collect(world);
  for (const Camera* cam : cameras) {
    // Fractions of the frame become pixels: (0.5, 0, 0.5, 1) in a 1280x720 frame gives x 640, y 0,
    // w 640, h 720. At least one pixel each way keeps the aspect division from dividing by zero.
    Vec4 v = glm::clamp(cam->viewport, Vec4(0), Vec4(1));
    int x = int(v.x * width), y = int(v.y * height);
    int w = std::max(int(v.z * width), 1), h = std::max(int(v.w * height), 1);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    Clear(cam, look);
    list_.View(*cam, float(w) / float(h));
    drawCalls += scene_.Draw(list_, *cam, look, float(w) / float(h));
  }
  glDisable(GL_SCISSOR_TEST);
}

// Before the first frame: the scene pass draws with each of its states once, so that the
// driver's code for them is built here (the title) rather than in the first frames of play.
// The frame drawn next clears the whole frame buffer, so nothing of it shows.
void Renderer::Impl::WarmUp() {
  glViewport(0, 0, width, height);
  // New storage has undefined depth; cleared, it lets the first warm-up triangle pass the depth
  // test.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  scene_.WarmUp();
  warmedUp_ = true;
}

void Renderer::Impl::Draw(World& world) {
  if (!Current()) {
    Log("renderer: the OpenGL context could not be made current; frame not drawn");
    return;
  }
  drawCalls = 0;
  // Bound anew each frame, since other code sharing the context may have bound another framebuffer
  // in between.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (!warmedUp_) WarmUp();
  DrawCameras(world);
  // The last camera may have left a smaller viewport; the overlay spans the whole frame.
  glViewport(0, 0, width, height);
  if (auto* overlay = world.FindSystem<Overlay2D>()) {
    const Input& in = world.GetInput();
    Vec2 screen = in.ScreenWidth() > 0 && in.ScreenHeight() > 0
                      ? Vec2(in.ScreenWidth(), in.ScreenHeight())
                      : Vec2(width, height);
    drawCalls += overlay_.Draw(*overlay, screen);
  }
  scene_.Sweep();
  drawn = true;
  if (!context) ToDefaultFramebuffer();
  ServeRequests(world);
}

void Renderer::Impl::ToDefaultFramebuffer() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Both rectangles have the same size, so pixels are copied one to one and the filter changes
  // nothing.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

// Gives an empty picture, 0 by 0, when the context cannot be made current.
Picture Renderer::Impl::Read() {
  Picture pic;
  if (!Current()) return pic;
  pic.width = width;
  pic.height = height;
  pic.rgba.resize(size_t(width) * size_t(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  // Rows have to follow each other without padding to fit the buffer sized above; an alignment of
  // 8 would pad a 3-pixel row from 12 bytes to 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pic.rgba.data());
  // GL hands the bottom row first; pictures are stored top row first.
  size_t row = size_t(width) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from both ends inwards. With a height of 5, rows 0 and 4 and rows 1 and 3 change
  // places, and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = pic.rgba.data() + size_t(y) * row;
    uint8_t* b = pic.rgba.data() + size_t(height - 1 - y) * row;
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  return pic;
}

void Renderer::Impl::ServeRequests(World& world) {
  auto* queue = world.FindSystem<ScreenshotQueue>();
  if (!queue || queue->pending.empty()) return;
  std::vector<ScreenshotQueue::Request> requests;
  requests.swap(queue->pending);  // a callback may ask for the next frame already
  // One read serves the whole batch; a request added by a callback lands in the emptied queue and
  // waits for the next frame.
  Picture pic = Read();
  for (auto& r : requests) {
    if (!r.path.empty()) SavePngFile(r.path, pic);
    if (r.done) r.done(pic);
  }
}

// --- Renderer ---

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type, as unique_ptr needs to delete it.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
  auto impl = std::make_unique<Impl>();
  std::string error;
  impl->context = OffscreenContext::Create(error);
  if (!impl->context) {
    LogLine("renderer: no off-screen OpenGL: ", error);
    return nullptr;
  }
  impl->width = width;
  impl->height = height;
  // On failure impl goes out of scope, and its destructor deletes what Init had made; names still
  // 0 are skipped.
  if (!impl->Init(error)) {
    LogLine("renderer: off-screen OpenGL cannot be used: ", error);
    return nullptr;
  }
  // make_unique cannot reach the private constructor.
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::unique_ptr<Renderer> Renderer::CreateForCurrentContext(int width, int height) {
  auto impl = std::make_unique<Impl>();
  impl->width = width;
  impl->height = height;
  std::string error;
  if (!impl->Init(error)) {
    LogLine("renderer: the window's OpenGL cannot be used: ", error);
    return nullptr;
  }
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

void Renderer::Resize(int width, int height) {
  // An unchanged size returns early, because a real resize reallocates the storage and loses the
  // last frame.
  if (width == impl_->width && height == impl_->height) return;
  impl_->Resize(width, height);
}

int Renderer::Width() const {
  return impl_->width;
}
int Renderer::Height() const {
  return impl_->height;
}
void Renderer::Draw(World& world) {
  impl_->Draw(world);
}
int Renderer::LastDrawCalls() const {
  return impl_->drawCalls;
}
uint64_t Renderer::MeshUploads() const {
  return impl_->MeshUploads();
}

std::vector<uint8_t> Renderer::ReadPixels() {
  return impl_->Read().rgba;
}

bool Renderer::SavePng(const std::string& path) {
  if (!impl_->drawn) {
    LogLine("screenshot '", path, "' not written: no frame has been drawn yet");
    return false;
  }
  return SavePngFile(path, impl_->Read());
}

}  // namespace engine
