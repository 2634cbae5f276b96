#include "engine/platform/Window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <optional>

#include "engine/core/Log.h"

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__
constexpr const char* kContextName = "WebGL 2";
#else
constexpr const char* kContextName = "OpenGL 3.3 core";
#endif

// Keys outside this list give no value and are ignored by Handle. Both Enter keys share one Key.
std::optional<Key> KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_v:
      return Key::V;
    default:
      return std::nullopt;
  }
}

}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool ownsVideo = false;
  bool quit = false;
  int drawW = 0, drawH = 0;
  // The touch that is the pointer, while it is down.
  std::optional<SDL_FingerID> primaryFinger;
  bool mouseDown = false;
  // A press and its release in one batch of events (a quick click) would read as neither
  // held nor pressed in any frame; the release waits for the next frame instead.
  bool pressedThisFeed = false;
  std::optional<Vec2> deferredRelease;
  // The game is in the foreground while the window has the focus and is shown: a page in a
  // browser tab that is switched away, or on a phone whose screen goes off, is hidden and may
  // keep the focus or lose it in either order.
  // The window's own focus events are told as they come, as always; showing and hiding only
  // add what they change.
  bool hasFocus = true, shown = true, reportedFocus = true;

  void ReportFocus(Input& input, bool focusEvent) {
    const bool focused = hasFocus && shown;
    if (focused == reportedFocus && !(focusEvent && shown)) return;
    reportedFocus = focused;
    input.ChangeFocus(focused);
  }

  // Tears down in reverse order of creation. Each check lets it run after an Open that failed
  // partway.
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void RefreshSize(Input& input, Renderer& renderer) {
    SDL_GL_GetDrawableSize(window, &drawW, &drawH);
    input.SetScreenSize(drawW, drawH);
    renderer.Resize(drawW, drawH);
  }

  // Window coordinates (top left origin, in window points) to drawable pixels from the
  // bottom left.
  Vec2 MousePixels(int x, int y) const {
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window, &winW, &winH);
    // Window points and drawable pixels differ on high-density displays. With an 800 x 600 window
    // drawn at 1600 x 1200, the mouse at (100, 50) becomes (200, 1100). The max avoids dividing by
    // zero.
    float sx = float(drawW) / float(std::max(winW, 1));
    float sy = float(drawH) / float(std::max(winH, 1));
    return {float(x) * sx, float(drawH) - float(y) * sy};
  }
  Vec2 TouchPixels(const SDL_TouchFingerEvent& f) const {
    // SDL gives touches as fractions of the window from the top left: (0.25, 0.25) on 1600 x 1200
    // becomes (400, 900).
    return {f.x * float(drawW), (1 - f.y) * float(drawH)};
  }

  void Press(Input& input, Vec2 at) {
    input.PressPointer(at);
    pressedThisFeed = true;
  }
  void Release(Input& input, Vec2 at) {
    if (pressedThisFeed) {
      // Only the position is kept; BeginFeed sends the move and the release at the start of the
      // next feed.
      deferredRelease = at;
      return;
    }
    input.MovePointer(at);
    input.ReleasePointer();
  }

  void BeginFeed(Input& input) {
    // Runs before the new events are read, so the held-back release comes ahead of any press in
    // this batch.
    pressedThisFeed = false;
    if (!deferredRelease) return;
    input.MovePointer(*deferredRelease);
    input.ReleasePointer();
    deferredRelease.reset();
  }

  void HandleWindowEvent(const SDL_WindowEvent& w, Input& input, Renderer& renderer) {
    switch (w.event) {
      case SDL_WINDOWEVENT_CLOSE:
        quit = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_FOCUS_LOST:
        hasFocus = w.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        ReportFocus(input, true);
        break;
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_HIDDEN:
        shown = w.event == SDL_WINDOWEVENT_SHOWN;
        ReportFocus(input, false);
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
        RefreshSize(input, renderer);
        break;
      default:
        break;
    }
  }

  void HandleMouse(const SDL_Event& e, Input& input) {
    if (e.type == SDL_MOUSEMOTION) {
      // Mouse events that SDL derives from touches are skipped, and a real mouse cannot drag the
      // pointer while a finger has it.
      if (e.motion.which != SDL_TOUCH_MOUSEID && !primaryFinger)
        input.MovePointer(MousePixels(e.motion.x, e.motion.y));
      return;
    }
    if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return;
    if (e.type == SDL_MOUSEBUTTONDOWN && !primaryFinger && !mouseDown) {
      // Set only for an accepted press, so the release of an ignored one is ignored too.
      mouseDown = true;
      Press(input, MousePixels(e.button.x, e.button.y));
    } else if (e.type == SDL_MOUSEBUTTONUP && mouseDown) {
      mouseDown = false;
      Release(input, MousePixels(e.button.x, e.button.y));
    }
  }

  void HandleTouch(const SDL_Event& e, Input& input) {
    const SDL_TouchFingerEvent& f = e.tfinger;
    if (e.type == SDL_FINGERDOWN) {
      // Further fingers are ignored until the first one lifts.
      if (primaryFinger || mouseDown) return;
      primaryFinger = f.fingerId;
      Press(input, TouchPixels(f));
    } else if (primaryFinger == f.fingerId) {
      // Reached only for the finger that pressed; an empty primaryFinger equals no id.
      if (e.type == SDL_FINGERMOTION) {
        input.MovePointer(TouchPixels(f));
      } else {
        primaryFinger.reset();
        Release(input, TouchPixels(f));
      }
    }
  }

  void Handle(const SDL_Event& e, Input& input, Renderer& renderer) {
    switch (e.type) {
      case SDL_QUIT:
        quit = true;
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(e.window, input, renderer);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
        HandleMouse(e, input);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        HandleTouch(e, input);
        break;
      case SDL_KEYDOWN:
        // Auto-repeat is dropped, so holding a key counts as one press.
        if (auto k = KeyOf(e.key.keysym.sym); k && !e.key.repeat) input.PressKey(*k);
        break;
      case SDL_KEYUP:
        if (auto k = KeyOf(e.key.keysym.sym)) input.ReleaseKey(*k);
        break;
      default:
        break;
    }
  }
};

std::unique_ptr<Window> Window::Open(int width, int height, const std::string& title) {
  std::unique_ptr<Window> w(new Window());
  w->impl_ = std::make_unique<Impl>();
  Impl& impl = *w->impl_;
  // Touches come as touches; the mouse events SDL would make from them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogLine("window: SDL video cannot start: ", SDL_GetError());
    return nullptr;
  }
  impl.ownsVideo = true;
#ifdef __EMSCRIPTEN__
  // WebGL 2.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own buffers
  impl.window = SDL_CreateWindow(
      title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
  if (!impl.window) {
    LogLine("window: cannot be opened: ", SDL_GetError());
    return nullptr;
  }
  impl.context = SDL_GL_CreateContext(impl.window);
  if (!impl.context) {
    LogLine("window: no OpenGL context (", kContextName, "): ", SDL_GetError());
    return nullptr;
  }
  SDL_GL_SetSwapInterval(1);
  SDL_GL_GetDrawableSize(impl.window, &impl.drawW, &impl.drawH);
  w->renderer_ = Renderer::CreateForCurrentContext(impl.drawW, impl.drawH);
  if (!w->renderer_) return nullptr;
  return w;
}

Window::~Window() {
  // The renderer's GL objects go while its context is still there.
  if (impl_ && impl_->context) SDL_GL_MakeCurrent(impl_->window, impl_->context);
  // Reset by hand here because impl_, which deletes the context, is destroyed only after this body
  // ends.
  renderer_.reset();
}

void Window::Feed(long frame, Input& input) {
  // Comes first because the pointer conversions below depend on the drawable size.
  impl_->RefreshSize(input, *renderer_);
  impl_->BeginFeed(input);
  SDL_Event e;
  while (SDL_PollEvent(&e)) impl_->Handle(e, input, *renderer_);
}

bool Window::QuitRequested() const {
  return impl_->quit;
}
int Window::DrawableWidth() const {
  return impl_->drawW;
}
int Window::DrawableHeight() const {
  return impl_->drawH;
}

void Window::Present() {
  // Another context may have been made current since the last frame.
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  SDL_GL_SwapWindow(impl_->window);
}

void Window::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(impl_->window, title.c_str());
}

unsigned long Window::NativeId() const {
  SDL_SysWMinfo info;
  // SDL needs its version filled in to know the layout of the struct; without it the query fails.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(impl_->window, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return static_cast<unsigned long>(info.info.x11.window);
#endif
  // 0 means no id: the window uses something other than X11, or X11 support is not built in.
  return 0;
}

}  // namespace engine
