#pragma once
// Geometry built from mesh descriptions, kept on disk between starts, so that a start whose
// scenes describe the same meshes reads them back instead of building them again. One file
// holds every kept geometry with the description it was built from, in the scene cache's tree
// form (the recipe): a description is served only when its recipe equals one kept, byte for
// byte. The
// file also names the build of the program that made it (ProgramBuild), and another build
// takes nothing from it, so a change to the shape builders is never served stale. A file that
// is foreign, of another build, cut short or damaged is ignored with a log line and written
// again. Without a folder or a build id nothing is kept.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine {

class MeshStore {
 public:
  // Bumped whenever the file layout changes.
  static constexpr uint32_t kFormatVersion = 1;
  static constexpr const char* kFileName = "meshes.bin";

  // Reads what `folder` keeps for the program build `build`; an empty folder or build keeps
  // nothing.
  void Open(std::filesystem::path folder, std::string build);
  bool IsOpen() const { return !file_.empty(); }
  const std::filesystem::path& Folder() const { return folder_; }
  const std::filesystem::path& File() const { return file_; }

  // The recipe of a description: what the kept geometry is looked up by (empty: none, the
  // description is not kept).
  static std::string RecipeOf(const Json& desc);
  // The geometry kept for `recipe`, or null.
  std::shared_ptr<const MeshGeometry> Find(const std::string& recipe);
  // Keeps the geometry just built from `recipe`.
  void Keep(const std::string& recipe, std::shared_ptr<const MeshGeometry> geometry);
  // Writes the file when something was kept since it was read: every geometry asked for or
  // kept since. False when it cannot (or there is nothing new).
  bool Save();

  size_t Read() const { return read_; }  // geometries the file held when opened
  uint64_t Hits() const { return hits_; }

 private:
  struct Entry {
    std::shared_ptr<const MeshGeometry> geometry;
    bool used = false;
  };
  void ReadFile();

  std::filesystem::path folder_, file_;
  std::string build_;
  std::unordered_map<std::string, Entry> entries_;
  bool changed_ = false;
  size_t read_ = 0;
  uint64_t hits_ = 0;
};

}  // namespace engine
