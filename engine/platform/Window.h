#pragma once
// The window: SDL2 with an OpenGL 3.3 core context (in the browser: the page's canvas with
// WebGL 2) and a renderer drawing into it.
// SDL events become input: mouse button 0 or the first touch is the primary pointer (pixels,
// origin at the bottom left, in drawable pixels on high-DPI screens), the keys Space, Return,
// Escape and V, focus changes (a hidden window or page has lost the focus), and the window
// size as the screen size.
#include <memory>
#include <string>

#include "engine/core/Input.h"
#include "engine/render/Renderer.h"

namespace engine {

class Window : public InputSource {
 public:
  // Opens a resizable, high-DPI aware window; nullptr with a log line when SDL or GL fails.
  static std::unique_ptr<Window> Open(int width, int height, const std::string& title);
  ~Window() override;

  void Feed(long frame, Input& input) override;
  bool QuitRequested() const override;

  Renderer& GetRenderer() { return *renderer_; }
  // Shows the frame the renderer drew last.
  void Present();
  void SetTitle(const std::string& title);
  // Drawable size in pixels (larger than the window size on high-DPI screens).
  int DrawableWidth() const;
  int DrawableHeight() const;
  // The native window id where the platform has one (an X11 window), else 0.
  unsigned long NativeId() const;

  struct Impl;

 private:
  Window() = default;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
