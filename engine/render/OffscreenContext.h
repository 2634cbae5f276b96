#pragma once
// An OpenGL 3.3 core context with no window, through EGL: Mesa's surfaceless platform when
// there is one (no display server needed), else the default display. Drawing goes into
// framebuffer objects.
#include <memory>
#include <string>

namespace engine {

class OffscreenContext {
 public:
  // nullptr, with `error` saying why, when no context can be made.
  static std::unique_ptr<OffscreenContext> Create(std::string& error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  bool MakeCurrent();

 private:
  OffscreenContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace engine
