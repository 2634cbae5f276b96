#pragma once
// The OpenGL the renderer draws with, chosen at build time: desktop OpenGL 3.3 core through
// libepoxy, or OpenGL ES 3.0 (WebGL 2) in the browser. The renderer keeps to the calls both
// offer; the shaders are written once and get the dialect's first lines from here.
#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

// False with `error` filled when the current context lacks what the renderer needs.
bool HasNeededVersion(std::string& error);

}  // namespace engine::gl
