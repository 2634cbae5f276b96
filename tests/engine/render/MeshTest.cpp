// Procedural meshes: sizes, faces that look outwards, compositions, and bad descriptions.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/core/Object.h"
#include "engine/core/SceneError.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/ExpectVec.h"

using engine::Mesh;
using engine::Vec3;

using testsupport::ExpectVecNear;

namespace {

// The size is that of the bounding box expected around the origin.
struct ShapeCase {
  const char* name;
  std::shared_ptr<Mesh> mesh;
  Vec3 size;
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

// The checks work on any closed convex shape centred on the origin, without knowing which one it
// is. Each face is compared with every vertex, so the work grows with the square of the vertex
// count; keep the cases coarse.
TEST_P(Shapes, HaveTheirSizeAndAreClosedWithFacesLookingOutwards) {
  const Mesh& m = *GetParam().mesh;
  // An empty mesh would pass the loop below without a single check.
  ASSERT_GT(m.TriangleCount(), 0u);
  // Vertices are not shared between triangles: each three in a row make one, and the loop reads i
  // + 1 and i + 2 relying on that.
  ASSERT_EQ(m.Vertices().size() % 3, 0u);
  ExpectVecNear(m.Bounds().size, GetParam().size);
  ExpectVecNear(m.Bounds().center, Vec3(0));
  Vec3 areaSum(0);
  const auto& v = m.Vertices();
  for (size_t i = 0; i < v.size(); i += 3) {
    Vec3 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    Vec3 n = v[i].normal;
    // The cross product points out of the face and is twice its area long. Over a closed surface
    // these sum to zero; leaving out one triangle of the 1 by 2 side of the box would leave a
    // vector of length 2, far above the limit.
    areaSum += glm::cross(b - a, c - a);
    // Flat shading: the stored normal is the face's, following the winding.
    ExpectVecNear(n, glm::normalize(glm::cross(b - a, c - a)));
    // Convex shapes: no vertex lies outside any face's plane.
    for (const auto& w : v) EXPECT_LE(glm::dot(n, w.position - a), 1e-4f) << "face " << i / 3;
  }
  // Closed: the area-weighted normals cancel out.
  EXPECT_LT(glm::length(areaSum), 1e-3f);
}

// A capsule's height includes its round ends, so radius 0.5 and height 2 give {1, 2, 1}. The round
// shapes have 8 or 12 segments, multiples of four, which lets them reach their full diameter along
// both axes; a ring of three would have smaller bounds than its radius suggests.
INSTANTIATE_TEST_SUITE_P(
    Mesh, Shapes,
    ::testing::Values(
        ShapeCase{"box", Mesh::Box({1, 2, 3}), {1, 2, 3}},
        ShapeCase{"wheel", Mesh::Cylinder(0.5f, 0.3f, 12, engine::MeshAxis::X), {0.3f, 1, 1}},
        ShapeCase{"post", Mesh::Cylinder(1, 4, 8), {2, 4, 2}},
        ShapeCase{"sphere", Mesh::Sphere(1, 4, 8), {2, 2, 2}},
        ShapeCase{"capsule", Mesh::Capsule(0.5f, 2, 2, 8), {1, 2, 1}},
        ShapeCase{"lying capsule", Mesh::Capsule(0.5f, 3, 2, 8, engine::MeshAxis::Z), {1, 1, 3}},
        ShapeCase{"wedge", Mesh::Wedge({2, 1, 3}), {2, 1, 3}}),
    [](const auto& info) {
      // Test names may not contain spaces, so "lying capsule" becomes "lying_capsule".
      std::string n = info.param.name;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

TEST(Mesh, PlaneFacesUpAndWedgeRisesTowardsPlusZ) {
  auto plane = Mesh::Plane({4, 6});
  ExpectVecNear(plane->Bounds().size, {4, 0, 6});
  for (const auto& v : plane->Vertices()) ExpectVecNear(v.normal, {0, 1, 0});
  // The wedge's top edge is at its back (+z): every vertex at the top has z = +half.
  auto wedge = Mesh::Wedge({2, 1, 3});
  // The wedge is 1 high and centred, so its vertices lie at y = 0.5 or -0.5 and the limit of 0.4
  // picks out the top edge. With a depth of 3 that edge is at z = 1.5.
  for (const auto& v : wedge->Vertices())
    if (v.position.y > 0.4f) {
      EXPECT_NEAR(v.position.z, 1.5f, 1e-5f);
    }
}

TEST(Mesh, PartsArePlacedAndKeepTheirOwnColour) {
  engine::World world;
  rendertest::LoadScene(world, R"({
    "assets": {"meshes": {"Car": {"shape": "parts", "parts": [
      {"shape": "box", "size": [2, 1, 4]},
      {"shape": "box", "size": [1, 1, 1], "position": [0, 1, -1], "rotation": [0, 45, 0],
       "color": [0, 0, 0]},
      {"shape": "cylinder", "radius": 0.5, "height": 0.2, "axis": "x", "segments": 12,
       "position": [1.1, -0.5, 1.5], "scale": 2}
    ]}}},
    "objects": [{"name": "Car", "components": [{"type": "MeshRenderer", "mesh": "Car"}]}]})");
  auto* r = world.Find("Car")->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(r && r->mesh);
  // The upper y comes from the cabin, 1 + 0.5 = 1.5, and the upper z from the scaled wheel, 1.5 +
  // 1 = 2.5.
  engine::Bounds b = r->mesh->Bounds();
  // x: the wheel (radius 1 after scaling, 0.4 wide) reaches 1.1 + 0.2 = 1.3.
  ExpectVecNear(b.Max(), {1.3f, 1.5f, 2.5f});
  // The body gives x = -1 and z = -2, the wheel y = -0.5 - 1 = -1.5. The cabin, turned by 45
  // degrees, reaches back only to about -1 - 0.71 = -1.71, inside the body's end.
  ExpectVecNear(b.Min(), {-1, -1.5f, -2});
  // A tint of 0 marks a vertex that keeps the colour of its part. The cabin is black on purpose of
  // the check: the tint has to tell it apart, not the colour's value.
  size_t own = 0, tinted = 0;
  for (const auto& v : r->mesh->Vertices()) (v.tint == 0 ? own : tinted)++;
  EXPECT_EQ(own, 36u);  // the cabin's 12 triangles
  // The body alone has 36 vertices, so more than that means the wheel is tinted as well.
  EXPECT_GT(tinted, 36u);
  for (const auto& v : r->mesh->Vertices())
    if (v.tint == 0) {
      EXPECT_EQ(v.color, engine::Color(0, 0, 0, 1));
    }
}

// A placement or colour on the whole mesh applies to the shape as built; without them the mesh
// is that shape.
TEST(Mesh, AWholeMeshsPlacementAndColour) {
  struct Case {
    // Spliced into the description right after the shape, so it is either empty or begins with a
    // comma.
    const char* extra;
    Vec3 min, max;
    bool ownColour;
  };
  for (const Case& c : {Case{"", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, false},
                        Case{R"(, "position": [0, 2, 0])", {-0.5f, 1.5f, -0.5f}, {0.5f, 2.5f, 0.5f},
                             false},
                        Case{R"(, "color": [1, 0, 0])", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f},
                             true}}) {
    SCOPED_TRACE(c.extra);
    engine::World world;
    rendertest::LoadScene(world, std::string(R"({"assets": {"meshes": {"Box": {"shape": "box")") +
                                     c.extra + R"(}}},
      "objects": [{"name": "B", "components": [{"type": "MeshRenderer", "mesh": "Box"}]}]})");
    auto* r = world.Find("B")->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(r && r->mesh);
    ExpectVecNear(r->mesh->Bounds().Min(), c.min);
    ExpectVecNear(r->mesh->Bounds().Max(), c.max);
    // Twelve triangles of three vertices; it also keeps the loop below from passing on an empty
    // mesh.
    ASSERT_EQ(r->mesh->Vertices().size(), 36u);
    for (const auto& v : r->mesh->Vertices()) {
      // Without a colour in the description the tint is 1; a colour on the whole mesh sets it to 0
      // on each vertex, just as one on a part does.
      EXPECT_EQ(v.tint, c.ownColour ? 0.0f : 1.0f);
      if (c.ownColour) {
        EXPECT_EQ(v.color, engine::Color(1, 0, 0, 1));
      }
    }
  }
}

// A description builds the shape made by code: with the same defaults where it leaves a size or
// count out, and down to the least counts allowed.
TEST(Mesh, ADescriptionBuildsTheShapeMadeByCode) {
  // The description is a whole mesh value, written in place in the component, and made is the mesh
  // it has to equal.
  struct Case {
    const char* desc;
    std::shared_ptr<Mesh> made;
  };
  const Case cases[] = {
      {R"({"shape": "box"})", Mesh::Box(Vec3(1))},
      {R"({"shape": "cylinder"})", Mesh::Cylinder(0.5f, 1, 12)},
      {R"({"shape": "sphere"})", Mesh::Sphere(0.5f, 4, 8)},
      {R"({"shape": "capsule"})", Mesh::Capsule(0.5f, 2, 2, 8)},
      {R"({"shape": "wedge"})", Mesh::Wedge(Vec3(1))},
      {R"({"shape": "plane"})", Mesh::Plane(engine::Vec2(10))},
      {R"({"shape": "cylinder", "segments": 3})", Mesh::Cylinder(0.5f, 1, 3)},
      {R"({"shape": "sphere", "rings": 2, "segments": 3})", Mesh::Sphere(0.5f, 2, 3)},
      {R"({"shape": "capsule", "rings": 1, "segments": 3})", Mesh::Capsule(0.5f, 2, 1, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desc);
    engine::World world;
    rendertest::LoadScene(world, std::string(R"({"objects": [{"name": "M", "components": [
      {"type": "MeshRenderer", "mesh": )") + c.desc + "}]}]}");
    auto* r = world.Find("M")->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(r && r->mesh);
    // Has to stop the test on a mismatch, because the loop indexes both lists by the length of the
    // made one. Positions are then compared exactly and in order, so a change in the order of
    // vertices fails here too.
    ASSERT_EQ(r->mesh->Vertices().size(), c.made->Vertices().size());
    for (size_t i = 0; i < c.made->Vertices().size(); ++i)
      ASSERT_EQ(r->mesh->Vertices()[i].position, c.made->Vertices()[i].position) << i;
    EXPECT_EQ(r->mesh->Bounds().size, c.made->Bounds().size);
  }
}

struct BadMesh {
  const char* name;
  const char* desc;
  // A piece of the error text, not the whole of it; the file and object names are checked apart
  // from it.
  const char* message;
};

class BadMeshes : public ::testing::TestWithParam<BadMesh> {};

TEST_P(BadMeshes, AreRefusedNamingTheFileObjectAndProblem) {
  engine::World world;
  std::string text = std::string(R"({"objects": [{"name": "Thing", "components": [
      {"type": "MeshRenderer", "mesh": )") +
                     GetParam().desc + "}]}]}";
  try {
    // The file name given here is the one the error has to repeat.
    rendertest::LoadScene(world, text, "badmesh.json");
    // Reached only when the load did not throw. An exception of another type is not caught below
    // and fails the test as well.
    FAIL() << "loaded " << GetParam().desc;
  } catch (const engine::SceneError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("badmesh.json"), std::string::npos) << what;
    EXPECT_NE(what.find("Thing"), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
  }
}

// The radius 1e39 is a valid number in JSON and fits a double, but is beyond the largest float,
// about 3.4e38. Parts are counted from 0, so "part 1" is the second in the list. The last case is
// a JSON string, not an object: it refers to a mesh by name, and the scene defines none.
INSTANTIATE_TEST_SUITE_P(
    Mesh, BadMeshes,
    ::testing::Values(
        BadMesh{"UnknownShape", R"({"shape": "cone"})", "unknown shape 'cone'"},
        BadMesh{"NoShape", R"({"size": [1, 1, 1]})", "needs a \"shape\""},
        BadMesh{"NegativeRadius", R"({"shape": "sphere", "radius": -1})",
                "'radius' must be greater"},
        BadMesh{"ZeroSize", R"({"shape": "box", "size": [1, 0, 1]})", "'size' must be greater"},
        BadMesh{"ShortSize", R"({"shape": "box", "size": [1, 1]})", "'size' must be a list of 3"},
        BadMesh{"KeyOfAnotherShape", R"({"shape": "box", "radius": 1})", "unknown key 'radius'"},
        BadMesh{"BadAxis", R"({"shape": "cylinder", "axis": "w"})", "'axis' must be"},
        BadMesh{"TooFewSegments", R"({"shape": "cylinder", "segments": 2})", "'segments' must be"},
        BadMesh{"TooFewCapsuleRings", R"({"shape": "capsule", "rings": 0})",
                "'rings' must be a whole number from 1 to 256"},
        BadMesh{"KeyOfAnotherShapeOnASphere", R"({"shape": "sphere", "size": [1, 1, 1]})",
                "unknown key 'size'"},
        BadMesh{"InfiniteRadius", R"({"shape": "sphere", "radius": 1e39})",
                "'radius' must be a finite number"},
        BadMesh{"NoParts", R"({"shape": "parts", "parts": []})", "'parts' must be a non-empty"},
        BadMesh{"BadPart", R"({"shape": "parts", "parts": [{"shape": "box"}, {"shape": "x"}]})",
                "part 1: unknown shape 'x'"},
        BadMesh{"UnknownName", R"("NoSuchMesh")", "NoSuchMesh"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
