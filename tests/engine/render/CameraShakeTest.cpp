// A camera shake: the view moves off the camera's place along its own axes, by at most the
// amplitude, and dies away over its real-time duration; the object itself stays put.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"

namespace {

constexpr float kFrame = 1 / 60.0f;

TEST(CameraShake, MovesTheViewOnlyAndDiesAwayOverItsDurationEvenWithTimeStopped) {
  engine::World world;
  engine::Object* o = world.CreateObject("Camera");
  o->SetPosition(engine::Vec3(1, 2, 3));
  auto* camera = o->AddComponent<engine::Camera>();
  auto* shake = o->AddComponent<engine::CameraShake>();
  shake->amplitude = 0.5f;
  shake->duration = 0.3f;
  world.Frame(kFrame);
  const engine::Vec3 still = engine::Vec3(camera->ViewMatrix() * engine::Vec4(0, 0, 0, 1));
  EXPECT_EQ(camera->viewOffset, engine::Vec3(0));
  world.GetTime().timeScale = 0;
  shake->Shake();
  float most = 0;
  bool moved = false;
  int swings = 0;
  float lastX = 0;
  for (int i = 0; i < 12; ++i) {
    world.Frame(kFrame);
    most = std::max(most, float(glm::length(camera->viewOffset)));
    swings += camera->viewOffset.x * lastX < 0;
    lastX = camera->viewOffset.x;
    const engine::Vec3 seen = engine::Vec3(camera->ViewMatrix() * engine::Vec4(0, 0, 0, 1));
    moved = moved || glm::length(seen - still) > 0.01f;
  }
  EXPECT_TRUE(moved) << "the view moves";
  // 22 swings a second (the default) turn the view's side about every 1.4 frames.
  EXPECT_GE(swings, 5);
  EXPECT_LE(most, 0.5f * std::sqrt(2.0f) + 1e-4f);
  EXPECT_GT(most, 0.1f);
  EXPECT_EQ(o->Position(), engine::Vec3(1, 2, 3)) << "the object stays where it was";
  for (int i = 0; i < 8; ++i) world.Frame(kFrame);
  EXPECT_EQ(shake->Left(), 0);
  EXPECT_EQ(camera->viewOffset, engine::Vec3(0));
}

}  // namespace
