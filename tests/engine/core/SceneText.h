#pragma once
// Writes scene text to a temporary file and loads it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/World.h"
#include "tests/support/TempDir.h"

namespace coretest {

inline std::string WriteTemp(const std::string& name, const std::string& text) {
  auto path = (testsupport::TempDir() / name).string();
  std::ofstream(path) << text;
  return path;
}

inline void LoadText(engine::World& world, const std::string& text,
                     const std::string& name = "scene.json") {
  world.LoadSceneFile(WriteTemp(name, text));
}

}  // namespace coretest
