// Fuzzes the scene loader with every engine and game component registered, meshes included.
// The input is the scene file; it sits where the shipped scenes do relative to the shipped
// objects, so that its includes reach them.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/core/AssetsDir.h"
#include "engine/core/SceneError.h"
#include "engine/core/World.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const fs::path scene = [] {
    fs::create_directories(fuzz::Folder() / "scenes");
    std::error_code ec;
    fs::create_directory_symlink(fs::path(engine::AssetsDir()) / "objects",
                                 fuzz::Folder() / "objects", ec);
    return fuzz::Folder() / "scenes" / "fuzz.json";
  }();
  fuzz::WriteFile(scene, data, size);
  engine::World world;
  try {
    world.LoadSceneFile(scene.string());
    world.Frame(1.0f / 60);
  } catch (const engine::SceneError&) {
  }
  return 0;
}
