// World bounds of renderers and the mesh search, all without GL.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshSearch.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/ExpectVec.h"

using engine::Vec3;

using testsupport::ExpectVecNear;

namespace {

TEST(Bounds, MeshRendererFollowsARotatedScaledParentedObject) {
  engine::World world;
  engine::Object* parent = world.CreateObject("Parent");
  parent->SetPosition({10, 0, 0});
  parent->SetLocalScale({2, 2, 2});
  engine::Object* obj = world.CreateObject("Box", parent);
  obj->SetLocalPosition({0, 1, 0});
  obj->SetLocalEulerAngles({0, 90, 0});
  obj->SetLocalScale({1, 1, 3});
  auto* r = obj->AddComponent<engine::MeshRenderer>();
  r->mesh = engine::Mesh::Box({1, 2, 1});
  // Local box 1×2×1, stretched to 1×2×3 along its z, turned so that its z lies along world x,
  // then doubled by the parent: 6 along x, 4 up, 2 along z; centred 2 above the parent.
  engine::Bounds b = r->Bounds();
  ExpectVecNear(b.size, {6, 4, 2});
  ExpectVecNear(b.center, {10, 2, 0});
  // A 45° turn widens the axis-aligned box to hold the turned corners.
  obj->SetLocalEulerAngles({0, 45, 0});
  obj->SetLocalScale({1, 1, 1});
  ExpectVecNear(r->Bounds().size, {2 * std::sqrt(2.0f), 4, 2 * std::sqrt(2.0f)});
  // A mesh off its pivot carries its offset through the transform.
  r->mesh = engine::Mesh::Box({1, 1, 1});
  engine::Mesh shifted;
  shifted.Append(*r->mesh, glm::translate(engine::Mat4(1), Vec3(0, 0, 1)));
  r->mesh = std::make_shared<engine::Mesh>(shifted);
  obj->SetLocalEulerAngles({0, 90, 0});
  ExpectVecNear(r->Bounds().center, {10 + 2, 2, 0});
  // Without a mesh: an empty box where the object is.
  r->mesh = nullptr;
  ExpectVecNear(r->Bounds().center, obj->Position());
  ExpectVecNear(r->Bounds().size, {0, 0, 0});
}

TEST(Bounds, SkinnedRendererSpansItsBonesWhereverTheyAre) {
  engine::World world;
  engine::Object* rig = world.CreateObject("Rig");
  engine::Object* hip = world.CreateObject("Hip", rig);
  engine::Object* head = world.CreateObject("Head", rig);
  auto* r = rig->AddComponent<engine::SkinnedMeshRenderer>();
  r->bones = {hip, head};
  r->boneMeshes = {engine::Mesh::Box({1, 1, 1}), engine::Mesh::Sphere(0.5f)};
  hip->SetPosition({0, 1, 0});
  head->SetPosition({3, 5, 0});  // thrown clear of the body
  engine::Bounds b = r->Bounds();
  ExpectVecNear(b.Min(), {-0.5f, 0.5f, -0.5f});
  ExpectVecNear(b.Max(), {3.5f, 5.5f, 0.5f});
  world.Destroy(head);
  world.Frame(0.02f);  // the head is gone; its part no longer counts
  ExpectVecNear(r->Bounds().Max(), {0.5f, 1.5f, 0.5f});
}

TEST(Bounds, FirstMeshIsFoundOnTheObjectOrItsChildrenDepthFirst) {
  engine::World world;
  engine::Object* wheel = world.CreateObject("Wheel");
  engine::Object* hub = world.CreateObject("Hub", wheel);
  engine::Object* tyre = world.CreateObject("Tyre", hub);
  engine::Object* spare = world.CreateObject("Spare", wheel);
  EXPECT_EQ(engine::FirstMesh(*wheel), nullptr);
  EXPECT_EQ(engine::FirstMeshRenderer(*wheel), nullptr);
  auto tyreMesh = engine::Mesh::Cylinder(0.4f, 0.3f, 12, engine::MeshAxis::X);
  tyre->AddComponent<engine::MeshRenderer>()->mesh = tyreMesh;
  spare->AddComponent<engine::MeshRenderer>()->mesh = engine::Mesh::Box({1, 1, 1});
  hub->AddComponent<engine::MeshRenderer>();  // a renderer without a mesh is passed over
  EXPECT_EQ(engine::FirstMesh(*wheel), tyreMesh);
  // Hidden wheels are still measured.
  tyre->SetActive(false);
  EXPECT_EQ(engine::FirstMesh(*wheel), tyreMesh);
  EXPECT_EQ(engine::FirstMeshRenderer(*wheel), hub->GetComponent<engine::MeshRenderer>());
  EXPECT_NEAR(engine::FirstMesh(*wheel)->Bounds().size.z, 0.8f, 1e-5f);
}

}  // namespace
