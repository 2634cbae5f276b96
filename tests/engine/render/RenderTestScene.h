#pragma once
// Small scenes for the drawing tests: written to a temporary file and loaded like any other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "tests/support/TempDir.h"

namespace rendertest {

using testsupport::TempDir;

inline void LoadScene(engine::World& world, const std::string& text,
                      const std::string& name = "scene.json") {
  auto path = (TempDir() / name).string();
  std::ofstream(path) << text;
  world.LoadSceneFile(path);
}

// The renderer every GL test draws with. Skips the test only when no GL context can be had.
#define DASHPILE_OFFSCREEN_RENDERER(var, w, h)        \
  auto var = engine::Renderer::CreateOffscreen(w, h); \
  if (!var) GTEST_SKIP() << "no OpenGL 3.3 context can be made on this machine (EGL)"

struct Rgba {
  int r, g, b, a;
};

inline Rgba PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int yFromTop) {
  size_t i = (size_t(yFromTop) * size_t(width) + size_t(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

inline bool Near(Rgba p, int r, int g, int b, int tolerance = 8) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
         std::abs(p.b - b) <= tolerance;
}

inline std::string Show(Rgba p) {
  return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

}  // namespace rendertest
