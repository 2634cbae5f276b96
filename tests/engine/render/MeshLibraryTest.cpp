// Meshes built from equal descriptions share their geometry, within a load and from one load
// of a scene to the next: each is still a mesh of its own, a change to one never shows in
// another, an edited description builds anew, and a reload draws without uploading again.
#include <gtest/gtest.h>

#include <fstream>

#include "RenderTestScene.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/WorldDump.h"

namespace {

using engine::Mesh;
using engine::World;

std::string Scene(const std::string& wheelSize = "[1, 2, 3]") {
  return R"({
    "assets": {"meshes": {"Wheel": {"shape": "box", "size": )" +
         wheelSize + R"(}, "Spare": {"shape": "box", "size": [1, 2, 3]}}},
    "objects": [
      {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "Wheel"}]},
      {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "Spare"}]},
      {"name": "C", "components": [{"type": "MeshRenderer",
                                    "mesh": {"shape": "box", "size": [1, 2, 3]}}]},
      {"name": "D", "components": [{"type": "MeshRenderer", "mesh": {"shape": "parts", "parts": [
        {"shape": "sphere", "radius": 0.5, "position": [0, 1, 0]},
        {"shape": "box", "size": [1, 2, 3], "color": "#ff0000"}]}}]}]})";
}

std::shared_ptr<Mesh> MeshOf(World& world, const char* name) {
  return world.Find(name)->GetComponent<engine::MeshRenderer>()->mesh;
}

TEST(MeshLibrary, EqualDescriptionsShareGeometryButEachMeshIsItsOwn) {
  World world;
  rendertest::LoadScene(world, Scene(), "meshlib.json");
  auto a = MeshOf(world, "A"), b = MeshOf(world, "B"), c = MeshOf(world, "C");
  auto d = MeshOf(world, "D");
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Geometry(), b->Geometry());
  EXPECT_EQ(a->Geometry(), c->Geometry());
  EXPECT_NE(a->Geometry(), d->Geometry());
  EXPECT_EQ(a->name, "Wheel");
  EXPECT_EQ(b->name, "Spare");
  EXPECT_EQ(a->TriangleCount(), 12u);
  EXPECT_GT(d->TriangleCount(), 12u);

  // A change to one copies the geometry first: the others still draw a plain box.
  const auto shared = a->Geometry();
  const uint64_t version = a->Version();
  a->AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  EXPECT_NE(a->Geometry(), shared);
  EXPECT_NE(a->Version(), version);
  EXPECT_EQ(a->TriangleCount(), 13u);
  EXPECT_EQ(b->TriangleCount(), 12u);
  EXPECT_EQ(b->Geometry(), shared);
  EXPECT_EQ(shared->vertices.size(), 36u);

  // A mesh made by code and never shared changes in place.
  auto own = Mesh::Box({1, 1, 1});
  const auto* before = own->Geometry().get();
  own->AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  EXPECT_EQ(own->Geometry().get(), before);
  EXPECT_EQ(own->TriangleCount(), 13u);
}

TEST(MeshLibrary, AReloadBuildsFreshMeshesOnTheKeptGeometryAndAnEditBuildsAnew) {
  World world;
  rendertest::LoadScene(world, Scene(), "meshlib.json");
  const nlohmann::json first = testsupport::DumpWorld(world);
  auto a = MeshOf(world, "A"), d = MeshOf(world, "D");
  a->AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});  // the run changes its own mesh
  auto& library = world.GetSystem<engine::MeshLibrary>();
  const uint64_t reuses = library.Reuses();

  world.LoadSceneFile(world.ScenePath());
  EXPECT_EQ(library.Reuses(), reuses + 4);  // every mesh of the scene
  EXPECT_NE(MeshOf(world, "A"), a);
  EXPECT_EQ(MeshOf(world, "A")->TriangleCount(), 12u);
  EXPECT_EQ(MeshOf(world, "D")->Geometry(), d->Geometry());
  EXPECT_EQ(testsupport::DumpWorld(world), first);

  rendertest::LoadScene(world, Scene("[2, 2, 2]"), "meshlib.json");
  EXPECT_EQ(MeshOf(world, "A")->Bounds().size, engine::Vec3(2, 2, 2));
  EXPECT_EQ(MeshOf(world, "B")->Bounds().size, engine::Vec3(1, 2, 3));
  World fresh;
  rendertest::LoadScene(fresh, Scene("[2, 2, 2]"), "meshlib-fresh.json");
  EXPECT_EQ(testsupport::DumpWorld(fresh), testsupport::DumpWorld(world));
}

TEST(MeshLibrary, WhatTheLatestLoadDidNotAskForIsLetGo) {
  World world;
  rendertest::LoadScene(world, Scene(), "meshlib.json");
  auto& library = world.GetSystem<engine::MeshLibrary>();
  EXPECT_EQ(library.Kept(), 2u);  // the box and the composition
  std::weak_ptr<const engine::MeshGeometry> parts = MeshOf(world, "D")->Geometry();
  rendertest::LoadScene(world, R"({"objects": [{"name": "E", "components": [
      {"type": "MeshRenderer", "mesh": {"shape": "box", "size": [1, 2, 3]}}]}]})",
                        "meshlib-other.json");
  EXPECT_EQ(library.Kept(), 1u);  // the box, which this scene has too
  EXPECT_TRUE(parts.expired());
  rendertest::LoadScene(world, R"({"objects": []})", "meshlib-empty.json");
  EXPECT_EQ(library.Kept(), 0u);
}

// A value given from outside the files (--set) is found by its value only: when the setting
// changes between two loads, the mesh follows it.
TEST(MeshLibrary, AMeshGivenByASettingFollowsTheSetting) {
  World world;
  auto set = [&](const char* size) {
    world.FieldOverrides() = {
        {"MeshRenderer", "mesh",
         nlohmann::json::parse(std::string(R"({"shape": "box", "size": )") + size + "}"),
         "a test setting"}};
  };
  set("[1, 1, 1]");
  rendertest::LoadScene(world, Scene(), "meshlib.json");
  EXPECT_EQ(MeshOf(world, "A")->Bounds().size, engine::Vec3(1, 1, 1));
  set("[4, 4, 4]");
  world.LoadSceneFile(world.ScenePath());
  EXPECT_EQ(MeshOf(world, "A")->Bounds().size, engine::Vec3(4, 4, 4));
  EXPECT_EQ(MeshOf(world, "D")->Bounds().size, engine::Vec3(4, 4, 4));
}

TEST(MeshLibrary, AReloadDrawsTheSamePictureWithoutUploadingAnyMesh) {
  DASHPILE_OFFSCREEN_RENDERER(renderer, 64, 64);
  World world;
  rendertest::LoadScene(world, Scene(), "meshlib.json");
  world.Frame(1 / 60.0f);
  renderer->Draw(world);
  const auto picture = renderer->ReadPixels();
  const uint64_t uploads = renderer->MeshUploads();
  EXPECT_EQ(uploads, 2u);  // one box for A, B and C, and D

  world.LoadSceneFile(world.ScenePath());
  world.Frame(1 / 60.0f);
  renderer->Draw(world);
  EXPECT_EQ(renderer->MeshUploads(), uploads);
  EXPECT_EQ(renderer->ReadPixels(), picture);

  MeshOf(world, "A")->AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  renderer->Draw(world);
  EXPECT_EQ(renderer->MeshUploads(), uploads + 1);  // A now draws a geometry of its own
}

}  // namespace

// Descriptions are told apart by their whole value, however long the beginning they share.
TEST(MeshLibrary, DescriptionsThatDifferOnlyAtTheEndBuildTheirOwnGeometry) {
  std::string parts;
  for (int i = 0; i < engine::MeshLibrary::kKeyNodes; ++i)
    parts += R"({"shape": "box", "size": [1, 1, 1], "position": [0, )" + std::to_string(i) +
             ", 0]},";
  auto mesh = [&](const std::string& lastSize) {
    return R"({"type": "MeshRenderer", "mesh": {"shape": "parts", "parts": [)" + parts +
           R"({"shape": "box", "size": )" + lastSize + "}]}}";
  };
  const std::string scene = R"({"objects": [
      {"name": "A", "components": [)" + mesh("[1, 1, 1]") + R"(]},
      {"name": "B", "components": [)" + mesh("[1, 1, 5]") + R"(]},
      {"name": "C", "components": [)" + mesh("[1.0, 1, 5]") + R"(]}]})";
  World world;
  rendertest::LoadScene(world, scene, "meshlib-long.json");
  auto a = MeshOf(world, "A"), b = MeshOf(world, "B"), c = MeshOf(world, "C");
  EXPECT_NE(a->Geometry(), b->Geometry());
  EXPECT_EQ(a->Bounds().size.z, 1.0f);
  EXPECT_EQ(b->Bounds().size.z, 5.0f);
  EXPECT_EQ(b->Geometry(), c->Geometry()) << "1.0 and 1 are the same number";
}
