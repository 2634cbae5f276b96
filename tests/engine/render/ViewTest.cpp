// What a camera is given to draw, without GL: culling, drawing order, camera-facing puffs,
// blob shadows and the gaps between skid marks.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/core/Object.h"
#include "engine/core/SceneError.h"
#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/ExpectVec.h"

namespace {

using engine::Vec3;
using testsupport::ExpectVecNear;

constexpr float kFrame = 1 / 60.0f;

struct ViewScene {
  engine::World world;
  engine::Camera* camera;
  engine::DrawList list;

  // A camera at the origin looking along +z with a 60-degree view and a far clip at 100.
  ViewScene() {
    engine::Object* o = world.CreateObject("Camera");
    camera = o->AddComponent<engine::Camera>();
    camera->farClip = 100;
  }
  engine::MeshRenderer* Thing(Vec3 at, std::shared_ptr<engine::Mesh> mesh,
                              engine::Color color = {1, 1, 1, 1}) {
    engine::Object* o = world.CreateObject("Thing");
    o->SetPosition(at);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = engine::Material::Make(color);
    return r;
  }
  void View() {
    list.Collect(world);
    list.View(*camera, 1.0f);
  }
  // The z of each instance drawn, in drawing order.
  std::vector<float> DrawnZ() const {
    std::vector<float> z;
    for (const auto& inst : list.AllInstances()) z.push_back(inst.model[3].z);
    return z;
  }
};

TEST(View, CullingDropsWhatLiesOutsideTheViewAndKeepsWhatIsInside) {
  ViewScene s;
  auto cube = engine::Mesh::Box({1, 1, 1});
  s.Thing({0, 0, 10}, cube);     // straight ahead
  s.Thing({0, 0, -10}, cube);    // behind the camera
  s.Thing({40, 0, 10}, cube);    // far off to the right
  s.Thing({0, 30, 10}, cube);    // high above the view
  s.Thing({0, 0, 150}, cube);    // beyond the far clip
  s.Thing({6.2f, 0, 10}, cube);  // just over the right edge, but its corner reaches in
  s.Thing({0, 0, 10}, nullptr);  // nothing to draw: no mesh, or an empty one
  s.Thing({0, 0, 10}, std::make_shared<engine::Mesh>());
  s.View();
  EXPECT_EQ(s.list.CollectedCount(), 6u);
  EXPECT_EQ(s.DrawnZ(), (std::vector<float>{10, 10}));
  // Turned round, the camera sees only the one that was behind it.
  s.camera->Owner().SetEulerAngles({0, 180, 0});
  s.View();
  EXPECT_EQ(s.DrawnZ(), (std::vector<float>{-10}));
}

TEST(View, SolidsComeNearestFirstAndSeeThroughOnesFarthestFirstAfterThem) {
  ViewScene s;
  // Standing back, so depths are measured from the camera and not from the origin.
  s.camera->Owner().SetPosition({0, 0, -60});
  s.camera->farClip = 200;
  auto cube = engine::Mesh::Box({1, 1, 1});
  auto ball = engine::Mesh::Sphere(0.5f);
  s.Thing({0, 0, 30}, cube);
  s.Thing({1, 0, 10}, ball);
  s.Thing({0, 0, 20}, cube);
  s.Thing({-1, 0, 40}, ball);
  s.Thing({0, 1, 15}, cube, {1, 0, 0, 0.5f});
  s.Thing({0, 1, 25}, cube, {0, 1, 0, 0.5f});
  s.Thing({0, 1, 5}, ball, {0, 0, 1, 0.5f});
  s.View();
  const auto& batches = s.list.Batches();
  ASSERT_EQ(batches.size(), 4u);
  // One solid batch per mesh, the one with the nearest thing first; inside each, nearest first.
  EXPECT_FALSE(batches[0].Transparent());
  EXPECT_EQ(batches[0].mesh.get(), ball.get());
  EXPECT_FALSE(batches[1].Transparent());
  EXPECT_EQ(batches[1].mesh.get(), cube.get());
  EXPECT_TRUE(batches[2].Transparent());
  EXPECT_EQ(batches[2].mesh.get(), cube.get());
  EXPECT_TRUE(batches[3].Transparent());
  EXPECT_EQ(s.DrawnZ(), (std::vector<float>{10, 40, 20, 30, 25, 15, 5}));
}

TEST(View, PuffsFaceTheCameraFarthestFirstAndGrowAndFadeWithAge) {
  ViewScene s;
  s.camera->Owner().SetEulerAngles({20, 35, 0});
  auto puffAt = [&](Vec3 at) {
    engine::Object* o = s.world.CreateObject("Smoke");
    o->SetPosition(at);
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->Stop();  // it started when it woke; only the puff emitted below shows
    ps->renderMode = engine::ParticleRender::Billboard;
    ps->startSpeed = {0, 0};
    ps->startSize = {1, 1};
    ps->startLifetime = {2, 2};
    ps->endSizeFactor = 3;
    ps->endAlpha = 0;
    ps->startColor = ps->startColorMax = {1, 1, 1, 0.8f};
    ps->Emit(1);
    return ps;
  };
  const Vec3 forward = s.camera->Owner().Forward();
  puffAt(forward * 5.0f);
  puffAt(forward * 12.0f);
  s.View();
  ASSERT_EQ(s.list.Puffs().size(), 2u);
  EXPECT_TRUE(s.list.Batches().empty()) << "puffs are not drawn as cubes";
  EXPECT_NEAR(glm::distance(Vec3(s.list.Puffs()[0].center), forward * 12.0f), 0, 1e-4);
  for (const engine::Sprite& p : s.list.Puffs()) {
    ExpectVecNear(glm::normalize(Vec3(p.axisU)), s.camera->Owner().Right(), 1e-5);
    ExpectVecNear(glm::normalize(Vec3(p.axisV)), s.camera->Owner().Up(), 1e-5);
    EXPECT_NEAR(glm::length(Vec3(p.axisU)), 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(p.color.a, 0.8f);
  }
  // Half-way through its life a puff is twice its size and half as dense.
  for (int i = 0; i < 60; ++i) s.world.Frame(kFrame);
  s.View();
  ASSERT_EQ(s.list.Puffs().size(), 2u);
  EXPECT_NEAR(glm::length(Vec3(s.list.Puffs()[0].axisU)), 1.0f, 0.02f);
  EXPECT_NEAR(s.list.Puffs()[0].color.a, 0.4f, 0.01f);
  // Turned away, the camera has no puff to draw.
  s.camera->Owner().SetEulerAngles({0, 35 + 180, 0});
  s.View();
  EXPECT_TRUE(s.list.Puffs().empty());
}

TEST(View, ABlobShadowLiesOnTheGroundUnderItsCasterAlongTheLightAndFadesAsItRises) {
  engine::World world;
  engine::Object* car = world.CreateObject("Car");
  car->SetPosition({3, 0, 7});
  car->SetEulerAngles({0, 90, 0});  // facing +x
  auto* shadow = car->AddComponent<engine::BlobShadow>();
  shadow->size = {2, 4};
  shadow->opacity = 0.6f;
  shadow->fadeHeight = 8;
  shadow->groundHeight = 0.5f;
  car->SetPosition({3, 0.5f, 7});
  const Vec3 down{0, -1, 0};
  engine::Sprite spot;
  ASSERT_TRUE(shadow->Spot(down, spot));
  ExpectVecNear(Vec3(spot.center), Vec3(3, 0.5f + shadow->lift, 7), 1e-5);
  EXPECT_FLOAT_EQ(spot.color.a, 0.6f);
  // Its length follows the heading: along x now.
  ExpectVecNear(Vec3(spot.axisV), Vec3(2, 0, 0), 1e-5);
  ExpectVecNear(Vec3(spot.axisU), Vec3(0, 0, -1), 1e-5);
  // Four units up under a light falling at 45 degrees towards +z: four units on, fainter and
  // wider.
  car->SetPosition({3, 4.5f, 7});
  ASSERT_TRUE(shadow->Spot(glm::normalize(Vec3(0, -1, 1)), spot));
  ExpectVecNear(Vec3(spot.center), Vec3(3, 0.5f + shadow->lift, 11), 1e-4);
  EXPECT_NEAR(spot.color.a, 0.3f, 1e-5);
  EXPECT_NEAR(glm::length(Vec3(spot.axisV)), 3.0f, 1e-4);
  // A low sun would throw it far away: it stays within one and a half heights.
  ASSERT_TRUE(shadow->Spot(glm::normalize(Vec3(0, -1, 10)), spot));
  ExpectVecNear(Vec3(spot.center), Vec3(3, 0.5f + shadow->lift, 7 + 1.5f * 4), 1e-3f);
  // At the fade height it is gone.
  car->SetPosition({3, 8.5f, 7});
  EXPECT_FALSE(shadow->Spot(down, spot));
}

TEST(View, ABlobShadowScalesWithItsObjectAndLiesFlatUnderOneStandingOnEnd) {
  engine::World world;
  engine::Object* post = world.CreateObject("Post");
  auto* shadow = post->AddComponent<engine::BlobShadow>();
  shadow->size = {2, 4};
  post->SetLocalScale({2, 5, 3});
  engine::Sprite spot;
  ASSERT_TRUE(shadow->Spot({0, -1, 0}, spot));
  ExpectVecNear(Vec3(spot.axisU), Vec3(2, 0, 0), 1e-5f);
  ExpectVecNear(Vec3(spot.axisV), Vec3(0, 0, 6), 1e-5f);
  // Tipped so that its forward points straight down: the spot keeps to the world's axes.
  post->SetLocalScale({1, 1, 1});
  post->SetEulerAngles({90, 0, 0});
  ASSERT_TRUE(shadow->Spot({0, -1, 0}, spot));
  ExpectVecNear(Vec3(spot.axisU), Vec3(1, 0, 0), 1e-5f);
  ExpectVecNear(Vec3(spot.axisV), Vec3(0, 0, 2), 1e-5f);
  // Rolled onto its side, its right points up: again the world's axes.
  post->SetEulerAngles({0, 0, 90});
  ASSERT_TRUE(shadow->Spot({0, -1, 0}, spot));
  ExpectVecNear(Vec3(spot.axisU), Vec3(1, 0, 0), 1e-5f);
  ExpectVecNear(Vec3(spot.axisV), Vec3(0, 0, 2), 1e-5f);
}

TEST(View, BlobShadowsComeFromTheSceneFileAndBadValuesAreRefused) {
  engine::World world;
  rendertest::LoadScene(world, R"({"objects": [{"name": "Tree", "components": [
    {"type": "BlobShadow", "size": [3, 2], "opacity": 0.4, "softness": 0.2, "groundHeight": 1,
     "fadeHeight": 5, "lift": 0.1}]}]})",
                        "shadow.json");
  auto* s = world.Find("Tree")->GetComponent<engine::BlobShadow>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->size, engine::Vec2(3, 2));
  EXPECT_FLOAT_EQ(s->opacity, 0.4f);
  EXPECT_FLOAT_EQ(s->softness, 0.2f);
  EXPECT_FLOAT_EQ(s->groundHeight, 1);
  EXPECT_FLOAT_EQ(s->fadeHeight, 5);
  EXPECT_FLOAT_EQ(s->lift, 0.1f);
  for (const char* bad : {R"("opacity": 2)", R"("fadeHeight": 0)", R"("softness": -1)",
                          R"("lift": -0.1)", R"("size": [-1, 1])"}) {
    EXPECT_THROW(rendertest::LoadScene(world,
                                       std::string(R"({"objects": [{"name": "Tree", "components": [
                                         {"type": "BlobShadow", )") +
                                           bad + "}]}]}",
                                       "badshadow.json"),
                 engine::SceneError)
        << bad;
  }
}

TEST(View, OnlyEnabledShadowsInViewAreDrawn) {
  ViewScene s;
  auto add = [&](Vec3 at) {
    engine::Object* o = s.world.CreateObject("Caster");
    o->SetPosition(at);
    return o->AddComponent<engine::BlobShadow>();
  };
  add({0, -2, 10});
  add({0, -2, -10});  // behind the camera
  add({1, -2, 10})->SetEnabled(false);
  for (auto* sh : s.world.FindAll<engine::BlobShadow>()) sh->groundHeight = -2;
  s.View();
  ASSERT_EQ(s.list.Shadows().size(), 1u);
  EXPECT_NEAR(s.list.Shadows()[0].center.z, 10, 1e-5);
}

TEST(View, SkidMarksStayWhereTheyWereLaidAndASecondSkidStartsAStripOfItsOwn) {
  ViewScene s;
  s.camera->Owner().SetPosition({0, 10, -5});
  s.camera->Owner().SetEulerAngles({60, 0, 0});
  engine::Object* wheel = s.world.CreateObject("Wheel");
  auto* trail = wheel->AddComponent<engine::TrailRenderer>();
  trail->minVertexDistance = 0.5f;
  trail->lifetime = 100;
  auto driveTo = [&](float z) {
    for (float at = wheel->Position().z; at < z; at += 0.25f) {
      wheel->SetPosition({0, 0, at + 0.25f});
      s.world.Frame(kFrame);
    }
  };
  driveTo(3);  // a skid from 0 to 3: points every half unit
  trail->StopEmitting();
  driveTo(6);
  trail->StartEmitting();
  driveTo(8);
  const auto& points = trail->Points();
  ASSERT_GE(points.size(), 8u);
  int strips = 0;
  for (const auto& p : points) {
    strips += p.newStrip;
    EXPECT_TRUE(p.position.z <= 3.01f || p.position.z >= 5.99f) << "laid in the gap";
  }
  EXPECT_EQ(strips, 2);
  // The marks are one blended, two-sided batch with two triangles per joined pair of points.
  s.View();
  ASSERT_EQ(s.list.Batches().size(), 1u);
  const engine::DrawBatch& marks = s.list.Batches()[0];
  EXPECT_EQ(marks.layer, engine::DrawLayer::GroundMark);
  EXPECT_TRUE(marks.twoSided);
  EXPECT_EQ(marks.mesh->TriangleCount(), 2 * (points.size() - 2));
  // Switched off and on again, a trail starts afresh rather than bridging the gap.
  trail->SetEnabled(false);
  trail->SetEnabled(true);
  EXPECT_TRUE(trail->Points().empty());
  driveTo(12);
  // The wheel drives away; the marks stay put.
  const Vec3 first = trail->Points().front().position;
  driveTo(40);
  trail->StopEmitting();
  ExpectVecNear(trail->Points().front().position, first, 1e-6);
}

// The area of a mesh's triangles.
float Area(const engine::Mesh& m) {
  float area = 0;
  const auto& v = m.Vertices();
  for (size_t i = 0; i + 2 < v.size(); i += 3)
    area += 0.5f * glm::length(glm::cross(v[i + 1].position - v[i].position,
                                          v[i + 2].position - v[i].position));
  return area;
}

TEST(View, ASkidMarkLiesAcrossItsWayAndCoversItsLengthTimesItsWidth) {
  ViewScene s;
  s.camera->Owner().SetPosition({2, 12, -4});
  s.camera->Owner().SetEulerAngles({70, 0, 0});
  engine::Object* wheel = s.world.CreateObject("Wheel");
  auto* trail = wheel->AddComponent<engine::TrailRenderer>();
  trail->width = 0.5f;
  trail->minVertexDistance = 1;
  trail->lifetime = 100;
  auto lay = [&](Vec3 at) {
    wheel->SetPosition(at);
    s.world.Frame(kFrame);
  };
  for (int z = 0; z <= 4; ++z) lay({0, 0, float(z)});  // four units along +z
  trail->StopEmitting();
  lay({2, 0, 6});
  trail->StartEmitting();
  for (int x = 2; x <= 5; ++x) lay({float(x), 0, 6});  // three units along +x
  std::vector<Vec3> pos;
  std::vector<engine::Color> col;
  trail->BuildStrip(pos, col);
  ASSERT_EQ(pos.size(), 18u);
  for (size_t i = 0; i < pos.size(); i += 2) {
    const Vec3 across = pos[i + 1] - pos[i];
    const bool alongZ = i < 10;
    EXPECT_NEAR(glm::length(across), 0.5f, 1e-5) << i / 2;
    // Across the way it was laid, even at the ends of each strip; centred on its point, just
    // above it.
    EXPECT_NEAR(alongZ ? across.z : across.x, 0, 1e-5) << i / 2;
    ExpectVecNear((pos[i] + pos[i + 1]) * 0.5f, trail->Points()[i / 2].position + Vec3(0, 0.02f, 0),
                  1e-5f);
  }
  // Drawn twice, the marks are the same: four by half a unit and three by half a unit.
  s.View();
  s.View();
  s.list.Collect(s.world);
  s.list.View(*s.camera, 1);
  ASSERT_EQ(s.list.Batches().size(), 1u);
  EXPECT_NEAR(Area(*s.list.Batches()[0].mesh), 0.5f * 7, 1e-4);
  // With no lifetime a mark is gone at once.
  trail->lifetime = 0;
  trail->BuildStrip(pos, col);
  for (const auto& c : col) EXPECT_EQ(c.a, 0);
}

TEST(View, TheSmokesPlayAndStopAreCalledOutOncePerChange) {
  engine::World world;
  auto* ps = world.CreateObject("Smoke")->AddComponent<engine::ParticleSystem>();
  ps->Stop();
  int played = 0, stopped = 0;
  ps->onPlay.AddListener([&] { ++played; });
  ps->onStop.AddListener([&] { ++stopped; });
  ps->Stop();
  ps->Play();
  ps->Play();
  EXPECT_EQ(played, 1);
  EXPECT_EQ(stopped, 0);
  ps->Stop();
  ps->Stop();
  EXPECT_EQ(stopped, 1);
}

}  // namespace
