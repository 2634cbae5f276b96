// SDL2 is opened by the first call into it. Only a run with a window makes one, so a headless
// run never loads SDL, nor the dozens of libraries it pulls in (sound servers, X11, Wayland,
// ...), which would cost every start the time to map and link them. Each SDL function the
// window uses is defined here and passes the call on to the library's own. When the library
// cannot be opened, the calls fail the way SDL's own report a failure, and SDL_GetError says
// what is missing.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <string>

#include "engine/core/RuntimeLibrary.h"

namespace {

const engine::RuntimeLibrary& Sdl() {
  static const engine::RuntimeLibrary library("libSDL2-2.0.so.0");
  return library;
}

}  // namespace

#define DASHPILE_SDL_CALL(name, failed, ...) DASHPILE_FORWARD_CALL(Sdl(), name, failed, __VA_ARGS__)
#define DASHPILE_SDL_VOID_CALL(name, ...) DASHPILE_FORWARD_VOID_CALL(Sdl(), name, __VA_ARGS__)

extern "C" {

int SDL_InitSubSystem(Uint32 flags) { DASHPILE_SDL_CALL(SDL_InitSubSystem, -1, flags); }

void SDL_QuitSubSystem(Uint32 flags) { DASHPILE_SDL_VOID_CALL(SDL_QuitSubSystem, flags); }

const char* SDL_GetError(void) {
  static const auto real = Sdl().Function<decltype(&::SDL_GetError)>("SDL_GetError");
  static const std::string missing = "SDL2 cannot be loaded: " + Sdl().Error();
  return real ? real() : missing.c_str();
}

SDL_bool SDL_SetHint(const char* name, const char* value) {
  DASHPILE_SDL_CALL(SDL_SetHint, SDL_FALSE, name, value);
}

int SDL_GL_SetAttribute(SDL_GLattr attr, int value) {
  DASHPILE_SDL_CALL(SDL_GL_SetAttribute, -1, attr, value);
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  DASHPILE_SDL_CALL(SDL_CreateWindow, nullptr, title, x, y, w, h, flags);
}

void SDL_DestroyWindow(SDL_Window* window) { DASHPILE_SDL_VOID_CALL(SDL_DestroyWindow, window); }

void SDL_SetWindowTitle(SDL_Window* window, const char* title) {
  DASHPILE_SDL_VOID_CALL(SDL_SetWindowTitle, window, title);
}

void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
  DASHPILE_SDL_VOID_CALL(SDL_GetWindowSize, window, w, h);
}

SDL_bool SDL_GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info) {
  DASHPILE_SDL_CALL(SDL_GetWindowWMInfo, SDL_FALSE, window, info);
}

SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
  DASHPILE_SDL_CALL(SDL_GL_CreateContext, nullptr, window);
}

void SDL_GL_DeleteContext(SDL_GLContext context) {
  DASHPILE_SDL_VOID_CALL(SDL_GL_DeleteContext, context);
}

int SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context) {
  DASHPILE_SDL_CALL(SDL_GL_MakeCurrent, -1, window, context);
}

void SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h) {
  DASHPILE_SDL_VOID_CALL(SDL_GL_GetDrawableSize, window, w, h);
}

int SDL_GL_SetSwapInterval(int interval) {
  DASHPILE_SDL_CALL(SDL_GL_SetSwapInterval, -1, interval);
}

void SDL_GL_SwapWindow(SDL_Window* window) { DASHPILE_SDL_VOID_CALL(SDL_GL_SwapWindow, window); }

int SDL_PollEvent(SDL_Event* event) { DASHPILE_SDL_CALL(SDL_PollEvent, 0, event); }

}  // extern "C"
