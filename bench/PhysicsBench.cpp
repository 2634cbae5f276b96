// Cost of one fixed physics step (the world's whole step: our sync, forces and reports around
// Bullet's own step), for fields of active boxes and for a pile of ragdolls riding a body, and
// of the ray casts the car and the autopilot make every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>

#include "tests/support/DriveScenario.h"
#include "tests/support/PhysicsScenes.h"

namespace {

using namespace physicsscenes;

// Keeps every body awake: the figures are for active bodies, not sleeping ones.
void WakeAll(World& world) {
  for (auto* rb : world.FindAll<engine::Rigidbody>()) rb->WakeUp();
}

void BM_StepActiveBoxes(benchmark::State& state) {
  Sim sim;
  Floor(sim.world);
  BoxField(sim.world, static_cast<int>(state.range(0)));
  sim.Simulate(1);  // landed and touching the floor and each other
  for (auto _ : state) {
    state.PauseTiming();
    WakeAll(sim.world);
    state.ResumeTiming();
    sim.Step();
  }
  state.counters["active"] = static_cast<double>(sim.physics.ActiveBodyCount());
  state.counters["steps/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepActiveBoxes)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// 10 ragdolls of 11 bones heaped on a platform driving along z at 6 m/s: a kinematic body
// moved by its transform (arg 1), or a dynamic body driven by its velocity (arg 0).
void BM_StepRagdollPile(benchmark::State& state) {
  Sim sim;
  Floor(sim.world);
  Object* platform = RagdollPile(sim.world, 10, state.range(0) != 0);
  StartPile(sim, platform, 6);  // heaped up and riding before the clock runs
  for (auto _ : state) {
    DrivePlatform(platform, 6);
    sim.Step();
  }
  state.counters["bodies"] = static_cast<double>(sim.physics.BodyCount());
  state.counters["active"] = static_cast<double>(sim.physics.ActiveBodyCount());
}
BENCHMARK(BM_StepRagdollPile)
    ->Arg(1)
    ->Arg(0)
    ->ArgNames({"kinematic"})
    ->Unit(benchmark::kMillisecond);

// A ray that counts every hit (as the car's roof ray does) among 1000 boxes, including the
// check that brings the simulation up to date with the scene first, which is most of it.
void BM_RaycastAllAmongBoxes(benchmark::State& state) {
  Sim sim;
  Floor(sim.world);
  BoxField(sim.world, 1000);
  sim.Simulate(1);
  size_t hits = 0;
  for (auto _ : state) {
    auto all = sim.physics.RaycastAll({0, 5, 0}, {0, -1, 0}, 10);  // a box and the floor
    hits = all.size();
    benchmark::DoNotOptimize(all);
  }
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_RaycastAllAmongBoxes)->Unit(benchmark::kMicrosecond);

// A road's worth of traffic: 300 bodies moving along, each casting one ray down per step. The
// time is one whole fixed step, the casts included.
void BM_StepWithRayPerBody(benchmark::State& state) {
  Sim sim;
  auto bodies = drivescenario::RayCastingBodies(sim.world, static_cast<int>(state.range(0)));
  sim.Step(5);
  for (auto _ : state) sim.Step();
  state.counters["bodies"] = static_cast<double>(sim.physics.BodyCount());
  state.counters["active"] = static_cast<double>(sim.physics.ActiveBodyCount());
  state.counters["hits"] = static_cast<double>(drivescenario::RayHitsLastStep(sim.world));
}
BENCHMARK(BM_StepWithRayPerBody)->Arg(300)->Unit(benchmark::kMillisecond);

// A car-like body (a box and four wheel spheres on child objects) driving on the floor and
// turned by its script every step, as the car turns its rig, with one ray down per step. The
// children move in the world at every step and every turn, never in the body.
void BM_StepTurnedCompoundBody(benchmark::State& state) {
  Sim sim;
  Floor(sim.world);
  Object* car = sim.world.CreateObject("Car");
  car->SetPosition({0, 0.6f, 0});
  auto* rb = AddBody(car, 1000);
  car->AddComponent<engine::BoxCollider>()->size = {1.8f, 0.6f, 4};
  for (Vec3 at : {Vec3(-0.8f, -0.2f, 1.4f), Vec3(0.8f, -0.2f, 1.4f), Vec3(-0.8f, -0.2f, -1.4f),
                  Vec3(0.8f, -0.2f, -1.4f)}) {
    Object* wheel = sim.world.CreateObject("Wheel", car);
    wheel->SetLocalPosition(at);
    wheel->AddComponent<engine::SphereCollider>()->radius = 0.4f;
  }
  sim.Step(30);  // landed
  float yaw = 0;
  for (auto _ : state) {
    yaw += 0.5f;
    car->SetRotation(engine::AngleAxis(std::sin(yaw * 0.05f) * 20, engine::kUp));
    rb->SetVelocity(car->Forward() * 10.0f + Vec3(0, rb->Velocity().y, 0));
    sim.Step();
    benchmark::DoNotOptimize(sim.physics.Raycast(car->Position(), {0, -1, 0}, 2));
  }
  state.counters["active"] = static_cast<double>(sim.physics.ActiveBodyCount());
}
BENCHMARK(BM_StepTurnedCompoundBody)->Unit(benchmark::kMicrosecond);
// A fan of 40 rays over a stretch of a long road of 1000 blocks, as a driver looks ahead:
// 30 across the road at steps ahead and 10 along it, cast one by one (batch 0) or as one batch
// over the stretch (batch 1). The answers are the same; the time is the whole fan.
void BM_RaycastFanAhead(benchmark::State& state) {
  Sim sim;
  Floor(sim.world, 0, {20, 1, 4000});
  for (int i = 0; i < 1000; ++i)
    StaticBox(sim.world, {float(i % 4) * 4 - 6, 0.5f, float(i) * 4 - 2000}, {1.8f, 1, 1.8f});
  sim.Step();
  const bool batched = state.range(0) != 0;
  const float z = 0;
  size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    std::optional<engine::RaycastBatch> batch;
    if (batched) batch.emplace(sim.physics, Vec3(-10, 0, z - 1), Vec3(10, 1, z + 80), 1u, false);
    for (int i = 0; i < 30; ++i) {
      const Vec3 origin(-9.5f, 0.5f, z + 4 + float(i) * 1.5f);
      hits += batched ? batch->RaycastAll(origin, {1, 0, 0}, 19).size()
                      : sim.physics.RaycastAll(origin, {1, 0, 0}, 19, 1u, false).size();
    }
    for (int i = 0; i < 10; ++i) {
      const Vec3 origin(float(i % 4) * 4 - 6 + float(i / 4) - 1, 0.5f, z);
      hits += batched ? batch->Raycast(origin, {0, 0, 1}, 75).has_value()
                      : sim.physics.Raycast(origin, {0, 0, 1}, 75, 1u, false).has_value();
    }
  }
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_RaycastFanAhead)->Arg(0)->Arg(1)->ArgNames({"batch"})->Unit(benchmark::kMicrosecond);

}  // namespace
