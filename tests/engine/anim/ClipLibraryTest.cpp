// A reload of an unchanged scene file takes the clips parsed before; an edited file is parsed
// anew, and clips the latest load did not ask for are let go.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/Animation.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::World;

// The temporary stream closes at the end of its statement, so the text is on disk before the path
// is returned. Writing a name again replaces the old content at the same path.
std::string WriteScene(const std::string& name, const std::string& text) {
  const std::string path = (testsupport::TempDir() / name).string();
  std::ofstream(path) << text;
  return path;
}

// A named clip and one described where it is used; `reach` is the inline clip's last x.
std::string Scene(const std::string& reach = "10") {
  // `reach` is spliced in as raw JSON, so it must be the text of a number: "20" makes the last key
  // [1, 20, 0, 0].
  return R"({
    "assets": {"animationClips": {"Walk": {"curves": [
      {"path": "Arm", "position": [[0, 0, 0, 0], [1, 5, 0, 0]]}]}}},
    "objects": [{"name": "Figure", "components": [
        {"type": "Animation", "clips": ["Walk"], "clip": {"name": "Reach", "curves": [
          {"path": "Arm", "position": [[0, 0, 0, 0], [1, )" + reach + R"(, 0, 0]]}]}}]},
      {"name": "Other", "components": [{"type": "Animation", "clip": "Walk"}]}]})";
}

// Looks at the single `clip` first, then through the `clips` list, and gives null if neither has
// the name. The object must exist and carry an Animation.
std::shared_ptr<AnimationClip> ClipOf(World& world, const char* object, const char* clip) {
  const Animation* animation = world.Find(object)->GetComponent<Animation>();
  if (animation->clip && animation->clip->name == clip) return animation->clip;
  for (const auto& c : animation->clips)
    if (c->name == clip) return c;
  return nullptr;
}

// Reads the first curve only, which needs at least one position key.
float LastX(const std::shared_ptr<AnimationClip>& clip) {
  return clip->curves.at(0).position.back().value.x;
}

TEST(ClipLibrary, AReloadTakesTheParsedClipsAndAnEditedFileIsParsedAnew) {
  World world;
  const std::string path = WriteScene("cliplib.json", Scene());
  world.LoadSceneFile(path);
  auto walk = ClipOf(world, "Figure", "Walk"), reach = ClipOf(world, "Figure", "Reach");
  ASSERT_TRUE(walk && reach);
  // Pointers are compared, so both objects must share one clip, not hold equal copies.
  EXPECT_EQ(ClipOf(world, "Other", "Walk"), walk);
  EXPECT_EQ(world.GetSystem<engine::ClipLibrary>().Kept(), 2u);

  for (int reload = 0; reload < 3; ++reload) {
    world.LoadSceneFile(path);
    EXPECT_EQ(ClipOf(world, "Figure", "Walk"), walk);
    EXPECT_EQ(ClipOf(world, "Figure", "Reach"), reach);
  }
  EXPECT_EQ(ClipOf(world, "Figure", "Walk")->name, "Walk");
  EXPECT_EQ(LastX(reach), 10);

  WriteScene("cliplib.json", Scene("20"));
  world.LoadSceneFile(path);
  // `reach` still owns the old clip, so a newly parsed one cannot reuse its address and pass for
  // it.
  EXPECT_NE(ClipOf(world, "Figure", "Reach"), reach);
  EXPECT_EQ(LastX(ClipOf(world, "Figure", "Reach")), 20);
  EXPECT_EQ(LastX(ClipOf(world, "Figure", "Walk")), 5);
}

TEST(ClipLibrary, WhatTheLatestLoadDidNotAskForIsLetGo) {
  World world;
  world.LoadSceneFile(WriteScene("cliplib-first.json", Scene()));
  // Held weakly, so that the test itself does not keep the clip alive.
  std::weak_ptr<AnimationClip> reach = ClipOf(world, "Figure", "Reach");
  world.LoadSceneFile(WriteScene("cliplib-empty.json", R"({"objects": []})"));
  world.LoadSceneFile(WriteScene("cliplib-empty2.json", R"({"objects": []})"));
  EXPECT_EQ(world.GetSystem<engine::ClipLibrary>().Kept(), 0u);
  EXPECT_TRUE(reach.expired());
}

}  // namespace
