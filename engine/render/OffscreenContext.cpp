/*
 * Sets up desktop OpenGL without a window: Create opens a display, looks for a configuration,
 * creates a 3.3 core context and makes it current with no surface. A step that fails puts the
 * reason into `error` and returns null. On success the context is already current on the calling
 * thread; once another has taken its place, MakeCurrent brings it back.
 */
#include "engine/render/OffscreenContext.h"

#include <epoxy/egl.h>

#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Matches whole names only, so "EGL_KHR_image" is not found inside "EGL_KHR_image_base". A null
// list, as a failed query returns, holds nothing.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// Tries the surfaceless platform first, as it needs no display server, and falls back to the
// default display if it is missing or fails to initialise.
EGLDisplay OpenDisplay() {
  const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (HasExtension(clientExts, "EGL_MESA_platform_surfaceless")) {
    EGLDisplay d =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
  }
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
  return EGL_NO_DISPLAY;
}

std::string Hex(EGLint code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%04x", unsigned(code));
  return buf;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& error) {
  EGLDisplay display = OpenDisplay();
  if (display == EGL_NO_DISPLAY) {
    error = "no EGL display could be opened (EGL error " + Hex(eglGetError()) + ")";
    return nullptr;
  }
  // The bound API decides which kind of context eglCreateContext makes; without this call it would
  // be OpenGL ES.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = "EGL offers no desktop OpenGL";
    return nullptr;
  }
  EGLConfig config = nullptr;
  EGLint count = 0;
  const EGLint configAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  eglChooseConfig(display, configAttrs, &config, 1, &count);
  const char* exts = eglQueryString(display, EGL_EXTENSIONS);
  // Finding no configuration is acceptable when the display can create a context without one.
  if (count < 1 && !HasExtension(exts, "EGL_KHR_no_config_context") &&
      !HasExtension(exts, "EGL_MESA_configless_context")) {
    error = "EGL has no OpenGL configuration";
    return nullptr;
  }
  const EGLint contextAttrs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
  EGLContext context = eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR,
                                        EGL_NO_CONTEXT, contextAttrs);
  if (context == EGL_NO_CONTEXT) {
    error = "no OpenGL 3.3 core context (EGL error " + Hex(eglGetError()) + ")";
    return nullptr;
  }
  // From here `out` owns the context, so a null return below destroys it. The error code is read
  // before that, as the destructor's own EGL calls would replace it.
  std::unique_ptr<OffscreenContext> out(new OffscreenContext());
  out->display_ = display;
  out->context_ = context;
  if (!out->MakeCurrent()) {
    error = "the OpenGL context cannot be made current without a surface (EGL error " +
            Hex(eglGetError()) + ")";
    return nullptr;
  }
  return out;
}

OffscreenContext::~OffscreenContext() {
  if (!display_) return;
  // Released first, because a context that is still current is not destroyed until it stops being
  // so.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display_, context_);
  // The display stays initialised: EGL displays are shared per process, and terminating one
  // would pull it from under any other off-screen renderer still alive.
}

bool OffscreenContext::MakeCurrent() {
  return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

}  // namespace engine
