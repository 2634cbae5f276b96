// Off-screen frame drawing at the phone's 540x960: a road with 500 low-poly objects of a few
// kinds (traffic cars built of parts, pedestrians, crates, posts), lit and fogged, with and
// without a UI overlay of a few hundred quads.
#include <benchmark/benchmark.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/core/ScriptInput.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace {

using engine::Mesh;
using engine::Vec3;

std::shared_ptr<Mesh> CarMesh() {
  auto car = std::make_shared<Mesh>();
  car->Append(*Mesh::Box({1.8f, 0.6f, 4}), glm::translate(engine::Mat4(1), Vec3(0, 0.5f, 0)));
  engine::Color glass{0.2f, 0.3f, 0.4f, 1};
  car->Append(*Mesh::Box({1.5f, 0.5f, 2}), glm::translate(engine::Mat4(1), Vec3(0, 1, -0.3f)),
              &glass);
  engine::Color tyre{0.1f, 0.1f, 0.1f, 1};
  for (float x : {-0.9f, 0.9f})
    for (float z : {-1.3f, 1.3f})
      car->Append(*Mesh::Cylinder(0.35f, 0.25f, 10, engine::MeshAxis::X),
                  glm::translate(engine::Mat4(1), Vec3(x, 0.35f, z)), &tyre);
  return car;
}

void BuildRoad(engine::World& world) {
  auto& look = engine::RenderSettingsOf(world);
  look.fog = true;
  look.fogDensity = 0.004f;
  engine::Object* cam = world.CreateObject("Camera");
  cam->SetPosition({0, 6, -10});
  cam->SetEulerAngles({15, 0, 0});
  cam->AddComponent<engine::Camera>();
  engine::Object* sun = world.CreateObject("Sun");
  sun->SetEulerAngles({50, 30, 0});
  sun->AddComponent<engine::Light>();
  auto road = world.CreateObject("Road")->AddComponent<engine::MeshRenderer>();
  road->mesh = Mesh::Plane({16, 400});
  road->material = engine::Material::Make({0.3f, 0.3f, 0.32f, 1});

  std::vector<std::shared_ptr<Mesh>> kinds = {CarMesh(), Mesh::Capsule(0.3f, 1.7f, 2, 8),
                                              Mesh::Box({1, 1, 1}), Mesh::Cylinder(0.2f, 3, 8),
                                              Mesh::Sphere(0.4f, 4, 8)};
  std::vector<std::shared_ptr<engine::Material>> paints;
  for (int i = 0; i < 8; ++i)
    paints.push_back(engine::Material::Make({0.2f + 0.1f * i, 0.8f - 0.07f * i, 0.5f, 1}));
  for (int i = 0; i < 499; ++i) {
    engine::Object* o = world.CreateObject("Thing");
    o->SetPosition({float(i % 7) * 2.2f - 6.6f, 0, float(i / 7) * 5.0f});
    o->SetEulerAngles({0, float(i * 37 % 360), 0});
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = kinds[size_t(i) % kinds.size()];
    r->material = paints[size_t(i) % paints.size()];
  }
  world.Frame(1 / 60.0f);
}

// A HUD's worth of quads: panels, glyphs from an atlas, and a countdown ring.
void BuildOverlay(engine::World& world, int quads) {
  auto& overlay = world.GetSystem<engine::Overlay2D>();
  overlay.atlas.width = overlay.atlas.height = 256;
  overlay.atlas.alpha.assign(256 * 256, 0);
  for (size_t i = 0; i < overlay.atlas.alpha.size(); i += 3) overlay.atlas.alpha[i] = 255;
  overlay.atlas.version = 1;
  for (int i = 0; i < quads; ++i) {
    engine::OverlayQuad q;
    float x = float(i % 20) * 27, y = float(i / 20) * 30;
    q.min = {x, y};
    q.max = {x + 24, y + 28};
    q.textured = i % 4 != 0;
    q.uvMin = {0.1f, 0.2f};
    q.uvMax = {0.2f, 0.1f};
    q.color = {1, 1, 1, 0.9f};
    if (i % 50 == 0) q.radialFill = 0.6f;
    overlay.quads.push_back(q);
  }
}

// Builds a world on a 540x960 off-screen renderer, then times drawing it as it stands, one
// whole frame per iteration.
void TimeDrawing(benchmark::State& state, const std::function<void(engine::World&)>& build) {
  auto renderer = engine::Renderer::CreateOffscreen(540, 960);
  if (!renderer) {
    state.SkipWithError("no off-screen OpenGL context");
    return;
  }
  engine::World world;
  world.GetInput().SetScreenSize(540, 960);
  build(world);
  renderer->Draw(world);
  renderer->ReadPixels();  // the first frame uploads the meshes; keep it out of the timing
  for (auto _ : state) {
    renderer->Draw(world);
    // Reading one pixel waits for the frame to be finished, so the time is the whole frame.
    benchmark::DoNotOptimize(renderer->ReadPixels().data());
  }
  state.counters["drawCalls"] = renderer->LastDrawCalls();
}

void DrawFrames(benchmark::State& state, int overlayQuads) {
  TimeDrawing(state, [&](engine::World& world) {
    BuildRoad(world);
    if (overlayQuads) BuildOverlay(world, overlayQuads);
  });
}

void BM_Draw500Objects(benchmark::State& state) {
  DrawFrames(state, 0);
}
void BM_Draw500ObjectsWithOverlay(benchmark::State& state) {
  DrawFrames(state, 300);
}

BENCHMARK(BM_Draw500Objects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw500ObjectsWithOverlay)->Unit(benchmark::kMillisecond);

// The game's test road a little into a drive: the car at speed in a swipe, smoking and laying
// skid marks, seen from the main camera or (after V) from the chase camera.
void DrawTestRoad(benchmark::State& state, bool chaseView) {
  TimeDrawing(state, [&](engine::World& world) {
    world.LoadSceneFile(std::string(DASHPILE_ASSETS_DIR) + "/scenes/test_road.json");
    std::string script = "0 down 270 300\n100 move 420 300\n";
    if (chaseView) script += "10 keydown v\n11 keyup v\n";
    engine::ScriptInput input = engine::ScriptInput::Parse(script, "bench");
    world.SetInputSource(&input);
    for (int i = 0; i < 130; ++i) world.Frame(1 / 60.0f);
    world.SetInputSource(nullptr);
  });
}

void BM_DrawTestRoad(benchmark::State& state) {
  DrawTestRoad(state, false);
}
void BM_DrawTestRoadChaseView(benchmark::State& state) {
  DrawTestRoad(state, true);
}

BENCHMARK(BM_DrawTestRoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTestRoadChaseView)->Unit(benchmark::kMillisecond);

}  // namespace
