// The sample scene's draggable block follows a scripted drag.
#include <gtest/gtest.h>

#include "engine/core/ScriptInput.h"
#include "engine/core/World.h"

namespace {

TEST(SampleScene, TheGreenBlockSlidesWithTheDrag) {
  engine::World world;
  world.LoadSceneFile(std::string(DASHPILE_SOURCE_DIR) + "/assets/scenes/sample.json");
  auto script = engine::ScriptInput::Parse(
      "1 down 270 300\n3 move 405 300\n5 move 405 435\n7 up\n"
      "9 move 0 0\n");
  world.SetInputSource(&script);
  engine::Object* block = world.Find("Draggable");
  ASSERT_NE(block, nullptr);
  const engine::Vec3 start = block->Position();
  for (int i = 0; i < 4; ++i) world.Frame(1.0f / 60);
  // A quarter of the 540-pixel screen to the right is a quarter of 8 units.
  EXPECT_NEAR(block->Position().x - start.x, 2, 1e-4);
  for (int i = 0; i < 6; ++i) world.Frame(1.0f / 60);
  EXPECT_NEAR(block->Position().z - start.z, 2, 1e-4);
  EXPECT_NEAR(block->Position().y, start.y, 1e-6);
  // Released: moving the pointer no longer moves it.
  const engine::Vec3 released = block->Position();
  for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60);
  EXPECT_EQ(block->Position(), released);
}

}  // namespace
