#pragma once
// Writes scene text to a temporary file and loads it.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/World.h"

namespace coretest {

inline std::string WriteTemp(const std::string& name, const std::string& text) {
  auto dir = std::filesystem::temp_directory_path() / "dashpile-core-tests";
  std::filesystem::create_directories(dir);
  auto path = (dir / name).string();
  std::ofstream(path) << text;
  return path;
}

inline void LoadText(engine::World& world, const std::string& text,
                     const std::string& name = "scene.json") {
  world.LoadSceneFile(WriteTemp(name, text));
}

}  // namespace coretest
