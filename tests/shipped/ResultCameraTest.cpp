// The result's camera in the shipped scene frames the flung rider: over crashes at several
// levels and seeds, once the result shows, the rider's hip is on screen in front of the camera
// and nothing of the course (a building, a tree, a truck) stands between the camera and it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "tests/support/ShippedGame.h"
#include "vehicle/vehicleController.h"

namespace {

constexpr int kSecond = 60;

// The part of segment a..b inside the box, as a share of its length (0 when it misses).
bool SegmentCrosses(engine::Vec3 a, engine::Vec3 b, const engine::Bounds& box) {
  float t0 = 0, t1 = 1;
  const engine::Vec3 d = b - a, lo = box.Min(), hi = box.Max();
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-6f) {
      if (a[i] < lo[i] || a[i] > hi[i]) return false;
      continue;
    }
    float u = (lo[i] - a[i]) / d[i], v = (hi[i] - a[i]) / d[i];
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return false;
  }
  return true;
}

// What of the course stands between the camera and the point: the name, or "".
std::string Between(engine::World& world, engine::Vec3 eye, engine::Vec3 hip) {
  engine::Object* streaming = world.Find("Streaming");
  if (!streaming) return "";
  // Stop short of the rider: what it lies on or against is no wall in the view.
  const engine::Vec3 towards = hip - eye;
  const float length = glm::length(towards);
  const engine::Vec3 end = eye + towards * std::max(0.0f, (length - 0.8f) / length);
  for (auto* r : streaming->GetComponentsInChildren<engine::MeshRenderer>()) {
    const engine::Bounds b = r->Bounds();
    if (b.size.y < 1.5f) continue;  // road and crossing pieces, kerbs, cones
    if (SegmentCrosses(eye, end, b)) return r->Owner().Name();
  }
  return "";
}

struct CrashCase {
  int level, seed;
  int view = 0;  // the camera view the player chose
};

class ResultCamera : public testing::TestWithParam<CrashCase> {};

TEST_P(ResultCamera, SeesTheRider) {
  const CrashCase c = GetParam();
  shipped::Game g(shipped::Start("resultcam-" + std::to_string(c.level) + "-" +
                                 std::to_string(c.seed))
                      .Level(c.level)
                      .Seed(c.seed)
                      .Store("CameraView", c.view)
                      .Set("vehicleController.life=1")
                      .Autopilot());
  ASSERT_TRUE(g.RunUntil([&] { return g.Panel() == "resultUI"; }, 120 * kSecond))
      << "no result";
  for (int f = 0; f < kSecond; ++f) {  // the first second of the result
    g.Frames(1);
    if (g.Panel() != "resultUI") break;
    engine::Object* hip = g.Car().ragdoll.Get();
    ASSERT_NE(hip, nullptr);
    engine::Camera* cam = nullptr;
    for (auto* k : g.World().FindAll<engine::Camera>())
      if (!cam || k->depth > cam->depth) cam = k;
    ASSERT_NE(cam, nullptr);
    const engine::Vec3 eye = cam->Owner().Position();
    const engine::Vec3 at = cam->WorldToScreenPoint(hip->Position(), 540, 960);
    ASSERT_GT(at.z, 0) << "the rider is behind the camera at frame " << f;
    ASSERT_TRUE(at.x > 0 && at.x < 540 && at.y > 0 && at.y < 960)
        << "the rider is off screen at (" << at.x << ", " << at.y << "), frame " << f;
    const std::string wall = Between(g.World(), eye, hip->Position());
    ASSERT_EQ(wall, "") << "between the camera and the rider at frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(Crashes, ResultCamera,
                         testing::Values(CrashCase{6, 6}, CrashCase{11, 11}, CrashCase{3, 1},
                                         CrashCase{8, 2}, CrashCase{12, 5}, CrashCase{14, 3},
                                         CrashCase{4, 7}, CrashCase{7, 8}, CrashCase{9, 9},
                                         CrashCase{10, 4}, CrashCase{13, 10}, CrashCase{15, 12},
                                         CrashCase{5, 13}, CrashCase{2, 14}, CrashCase{12, 15},
                                         CrashCase{11, 16}, CrashCase{8, 2, 1},
                                         CrashCase{4, 7, 1}, CrashCase{6, 6, 1},
                                         CrashCase{13, 10, 1}),
                         [](const auto& info) {
                           return "level" + std::to_string(info.param.level) + "seed" +
                                  std::to_string(info.param.seed) + "view" +
                                  std::to_string(info.param.view);
                         });

}  // namespace
