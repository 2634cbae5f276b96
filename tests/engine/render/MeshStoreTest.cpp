// Built meshes kept on disk between starts: a later start takes the geometry built before
// instead of building it again, and draws the same; an edited description is built afresh;
// a file of another build of the program, or one that is foreign, cut short or damaged, is
// ignored with a log line and made again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "RenderTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ProgramBuild.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshStore.h"
#include "tests/support/WorldDump.h"

namespace {

namespace fs = std::filesystem;
using engine::Mesh;
using engine::MeshStore;
using engine::World;

// By default "Wheel" and "Spare" have equal descriptions, so the scene's three meshes need only
// two geometries: the box and the parts. Another wheelSize makes them three, and only the wheel's
// differs from a store made with the default.
std::string Scene(const std::string& wheelSize = "[1, 2, 3]") {
  return R"({
    "assets": {"meshes": {"Wheel": {"shape": "box", "size": )" +
         wheelSize + R"(}, "Spare": {"shape": "box", "size": [1, 2, 3]}}},
    "objects": [
      {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "Wheel"}]},
      {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "Spare"}]},
      {"name": "D", "components": [{"type": "MeshRenderer", "mesh": {"shape": "parts", "parts": [
        {"shape": "cylinder", "radius": 0.5, "position": [0, 1, 0], "axis": "x"},
        {"shape": "box", "size": [1, 2, 3], "color": "#ff0000"}]}}]}]})";
}

// The tests share this folder, so each one that uses it removes it first; a file left by an
// earlier test would otherwise be taken as its own.
fs::path Folder() {
  return testsupport::TempDir() / "mesh-store";
}

fs::path StoreFile() {
  return Folder() / MeshStore::kFileName;
}

// Loads the scene in a world of its own that keeps its parsed scenes (and so its meshes) in
// Folder(), or nowhere.
struct Start {
  World world;
  explicit Start(const std::string& text, bool keeping = true) {
    // The folder has to be set before the scene loads, because loading is what looks geometry up
    // in the store or builds it.
    if (keeping) world.SceneFiles().SetCacheFolder(Folder());
    rendertest::LoadScene(world, text, "meshstore.json");
  }
  MeshStore& Store() { return world.GetSystem<engine::MeshLibrary>().Store(); }
  // The reference points into geometry held by the mesh, so it is good only while this Start lives
  // and its mesh is left unchanged.
  const engine::MeshGeometry& Geometry(const char* name) {
    return *world.Find(name)->GetComponent<engine::MeshRenderer>()->mesh->Geometry();
  }
};

// Compares exactly, with no tolerance: geometry read from disk has to equal the built one in each
// value. The version is compared between separate worlds too, so equal geometry must get the same
// version wherever it came from.
void ExpectSameGeometry(const engine::MeshGeometry& a, const engine::MeshGeometry& b) {
  // Ends this helper when the counts differ, since the loop indexes both lists by the length of
  // the first.
  ASSERT_EQ(a.vertices.size(), b.vertices.size());
  for (size_t i = 0; i < a.vertices.size(); ++i) {
    EXPECT_EQ(a.vertices[i].position, b.vertices[i].position) << i;
    EXPECT_EQ(a.vertices[i].normal, b.vertices[i].normal) << i;
    EXPECT_EQ(a.vertices[i].color, b.vertices[i].color) << i;
    EXPECT_EQ(a.vertices[i].tint, b.vertices[i].tint) << i;
  }
  EXPECT_EQ(a.bounds.center, b.bounds.center);
  EXPECT_EQ(a.bounds.size, b.bounds.size);
  EXPECT_EQ(a.version, b.version);
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are on file before the
  // next start opens it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Keeps only the lines of the mesh cache, so that other messages logged during a load do not upset
// the counts.
std::vector<std::string> MeshCacheLines(const engine::LogCapture& log) {
  std::vector<std::string> lines;
  for (const std::string& line : log.Lines())
    if (line.starts_with("mesh cache: ")) lines.push_back(line);
  return lines;
}

TEST(MeshStore, ALaterStartTakesTheGeometryBuiltBefore) {
  fs::remove_all(Folder());
  Start built(Scene(), false);
  {
    // The block ends the first world before the file is looked for and before the second start
    // opens it.
    Start first(Scene());
    EXPECT_EQ(first.Store().Read(), 0u);
    EXPECT_EQ(first.Store().Hits(), 0u);
  }
  ASSERT_TRUE(fs::exists(StoreFile()));
  Start later(Scene());
  EXPECT_EQ(later.Store().Read(), 2u);  // the box and the parts: equal descriptions build once
  EXPECT_EQ(later.Store().Hits(), 2u);
  for (const char* name : {"A", "B", "D"}) {
    SCOPED_TRACE(name);
    ExpectSameGeometry(later.Geometry(name), built.Geometry(name));
  }
  EXPECT_EQ(testsupport::DumpWorld(later.world), testsupport::DumpWorld(built.world));
}

TEST(MeshStore, WithoutAFolderNothingIsKept) {
  fs::remove_all(Folder());
  { Start first(Scene(), false); }
  // Looks for the folder, not just the file: without a cache folder not even an empty directory
  // may appear.
  EXPECT_FALSE(fs::exists(Folder()));
}

TEST(MeshStore, AnEditedDescriptionIsBuiltAfresh) {
  fs::remove_all(Folder());
  { Start first(Scene()); }
  // The file holds the [1, 2, 3] box and the parts. This start asks for three geometries: those
  // two are found, and the [1, 2, 4] wheel is missing and has to be built.
  Start edited(Scene("[1, 2, 4]"));
  EXPECT_EQ(edited.Store().Hits(), 2u);  // the spare box and the parts
  Start built(Scene("[1, 2, 4]"), false);
  ExpectSameGeometry(edited.Geometry("A"), built.Geometry("A"));
  EXPECT_EQ(edited.Geometry("A").bounds.size, engine::Vec3(1, 2, 4));
}

TEST(MeshStore, AnotherBuildOfTheProgramTakesNothing) {
  fs::remove_all(Folder());
  { Start first(Scene()); }
  ASSERT_FALSE(engine::ProgramBuild().empty());
  engine::LogCapture log;
  MeshStore other;
  // One character more makes an id that differs from the one in the file, whatever the real id is.
  other.Open(Folder(), engine::ProgramBuild() + "0");
  EXPECT_EQ(other.Read(), 0u);
  // The file does hold this very box, so a null result shows that the build id alone kept it out.
  EXPECT_EQ(other.Find(MeshStore::RecipeOf(nlohmann::json::parse(
                R"({"shape": "box", "size": [1, 2, 3]})"))),
            nullptr);
  ASSERT_EQ(MeshCacheLines(log).size(), 1u);
  EXPECT_EQ(MeshCacheLines(log)[0], "mesh cache: ignoring '" + StoreFile().string() +
                                        "': made by another build of the game");
  // Refusing the file must not remove or change it: opened with the right id, it still gives both
  // geometries.
  MeshStore same;
  same.Open(Folder(), engine::ProgramBuild());
  EXPECT_EQ(same.Read(), 2u);
}

// The bytes with the bits `bits` of the one at `at` flipped (counted from the end when below 0).
std::string Flipped(std::string bytes, long at, int bits) {
  // Counted from the end, -1 is the last byte: for 100 bytes, -2 gives index 98. An index outside
  // the string makes at() throw.
  const size_t i = at < 0 ? bytes.size() - size_t(-at) : size_t(at);
  bytes.at(i) = char(bytes.at(i) ^ bits);
  return bytes;
}

// Each case spoils a copy of one good file, then checks four things: nothing is taken from it, the
// world comes out as if built without a store, a single line says why, and the file is whole again
// afterwards.
TEST(MeshStore, AWrongFileIsIgnoredAndMadeAgain) {
  struct Case {
    const char* what;
    // Takes the bytes of the good file and returns those to write in its place.
    std::function<std::string(std::string)> spoil;
    const char* logged;
  };
  // The build id begins right after the header, so flipping a bit at this offset changes the id
  // but not its length.
  const long kHeader = 32;
  // The count of geometries is at byte 12 and is 2 in the good file: flipping bit 1 gives 3, one
  // too many, and flipping bits 3 gives 1, one too few.
  const Case cases[] = {
      {"not a mesh cache file", [](std::string) { return std::string("{\"shape\": \"box\"}"); },
       "not a mesh cache file of this version"},
      {"an empty file", [](std::string) { return std::string(); },
       "not a mesh cache file of this version"},
      {"the start of a header", [](std::string b) { return b.substr(0, 20); },
       "not a mesh cache file of this version"},
      {"another format", [](std::string b) { return Flipped(b, 4, 1); },
       "not a mesh cache file of this version"},
      {"another build of the same size", [](std::string b) { return Flipped(b, kHeader, 1); },
       "made by another build of the game"},
      {"a build size past the end", [](std::string b) { return Flipped(b, 11, 0x80); },
       "truncated or overlong"},
      {"cut short", [](std::string b) { return b.substr(0, b.size() - 3); },
       "truncated or overlong"},
      {"with bytes after it", [](std::string b) { return b + "x"; }, "truncated or overlong"},
      {"a body size that adds up to the file's only by wrapping round",
       [](std::string b) {
         // A 64-bit sum with this size wraps round: 32 + (2^64 - 1) gives 31, so a length check
         // that merely adds could be misled.
         for (size_t i = 16; i < 24; ++i) b[i] = '\xff';  // 2^64 - 1
         return b;
       },
       "truncated or overlong"},
      {"a byte of a vertex changed", [](std::string b) { return Flipped(b, -2, 0x20); },
       "damaged"},
      {"one geometry more than it holds", [](std::string b) { return Flipped(b, 12, 1); },
       "damaged"},
      {"one geometry less than it holds", [](std::string b) { return Flipped(b, 12, 3); },
       "damaged"},
  };
  fs::remove_all(Folder());
  { Start first(Scene()); }
  // Read once, before any case runs, so that no case builds on what the one before it left.
  const std::string good = ReadBytes(StoreFile());
  Start built(Scene(), false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(StoreFile(), c.spoil(good));
    // Capturing begins before the start that opens the spoilt file, and anew for each case, so the
    // single line expected below belongs to this case.
    engine::LogCapture log;
    {
      Start start(Scene());
      EXPECT_EQ(start.Store().Read(), 0u);
      EXPECT_EQ(start.Store().Hits(), 0u);
      EXPECT_EQ(testsupport::DumpWorld(start.world), testsupport::DumpWorld(built.world));
      ExpectSameGeometry(start.Geometry("D"), built.Geometry("D"));
    }
    ASSERT_EQ(MeshCacheLines(log).size(), 1u);
    EXPECT_EQ(MeshCacheLines(log)[0],
              "mesh cache: ignoring '" + StoreFile().string() + "': " + c.logged);
    // Opens the file directly, with no scene to build from, so the two geometries can only come
    // from what the start above wrote.
    MeshStore again;
    again.Open(Folder(), engine::ProgramBuild());
    EXPECT_EQ(again.Read(), 2u);
  }
}

}  // namespace
