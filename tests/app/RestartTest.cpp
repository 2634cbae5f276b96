// A restart of the game scene reloads it from what the first load kept (the parsed files, the
// built meshes). The new run must be the run a load from scratch would give: the same objects
// and fields, and the same drive afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Session.h"
#include "engine/core/ScriptInput.h"
#include "engine/core/Trace.h"
#include "engine/render/MeshLibrary.h"
#include "stage/StageManager.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldDump.h"

namespace {

constexpr float kFrame = 1 / 60.0f;

struct Replay {
  nlohmann::json loaded;  // the world right after the reload
  std::vector<nlohmann::json> trace;
  uint64_t parsesAtRestart = 0, reusesAtRestart = 0, cacheLoadsAtRestart = 0;
  uint64_t meshReusesAtRestart = 0;
};

app::Options GameOptions(const std::string& name) {
  app::Options o;
  o.headless = true;
  o.audio = "none";
  o.clock = 1800000000;  // runs compared with each other must not straddle a real minute
  o.store = (testsupport::TempDir() / (name + ".db")).string();
  std::filesystem::remove(o.store);
  return o;
}

// A few frames of the title screen, a restart, then a drive: press, swerve, let go.
Replay RestartAndDrive(const std::string& name, bool forgetKept) {
  app::Session session(GameOptions(name));
  engine::World& world = session.World();
  for (int i = 0; i < 20; ++i) world.Frame(kFrame);
  auto* stage = world.FindFirst<game::StageManager>();
  EXPECT_NE(stage, nullptr);
  if (!stage) return {};
  auto& meshes = world.GetSystem<engine::MeshLibrary>();
  if (forgetKept) {
    world.SceneFiles().Clear();
    meshes.Clear();
  }
  Replay run;
  const uint64_t parses = world.SceneFiles().Parses(), reuses = world.SceneFiles().Reuses();
  const uint64_t cacheLoads = world.SceneFiles().CacheLoads();
  const uint64_t meshReuses = meshes.Reuses();
  stage->Restart();
  world.Frame(kFrame);
  EXPECT_NE(world.FindFirst<game::StageManager>(), stage) << "the scene was not reloaded";
  run.parsesAtRestart = world.SceneFiles().Parses() - parses;
  run.reusesAtRestart = world.SceneFiles().Reuses() - reuses;
  run.cacheLoadsAtRestart = world.SceneFiles().CacheLoads() - cacheLoads;
  run.meshReusesAtRestart = meshes.Reuses() - meshReuses;
  run.loaded = testsupport::DumpWorld(world);

  const long f = world.GetTime().frameCount;
  auto at = [f](int k) { return std::to_string(f + k); };
  engine::ScriptInput input =
      engine::ScriptInput::Parse(at(5) + " down 270 300\n" + at(40) + " move 380 300\n" + at(90) +
                                 " move 200 300\n" + at(150) + " up\n");
  world.SetInputSource(&input);
  for (int i = 0; i < 180; ++i) {
    world.Frame(kFrame);
    if (i % 15 == 0) run.trace.push_back(engine::TraceLine(world));
  }
  world.SetInputSource(nullptr);
  return run;
}

TEST(Restart, AReloadFromWhatWasKeptGivesTheRunALoadFromScratchGives) {
  const Replay kept = RestartAndDrive("restart-kept", false);
  const Replay scratch = RestartAndDrive("restart-scratch", true);
  // The first went through the kept files and meshes, the second parsed and built anew.
  EXPECT_EQ(kept.parsesAtRestart, 0u);
  EXPECT_GT(kept.reusesAtRestart, 10u);  // the scene and its includes
  EXPECT_GT(kept.meshReusesAtRestart, 100u);
  // From scratch each file is read once, parsed or from its parsed copy on disk; a file
  // included again is read from the first.
  EXPECT_EQ(kept.cacheLoadsAtRestart, 0u);
  EXPECT_GT(scratch.parsesAtRestart + scratch.cacheLoadsAtRestart, 10u);
  EXPECT_EQ(scratch.parsesAtRestart + scratch.cacheLoadsAtRestart + scratch.reusesAtRestart,
            kept.reusesAtRestart);

  EXPECT_EQ(kept.loaded, scratch.loaded);
  ASSERT_EQ(kept.trace.size(), scratch.trace.size());
  for (size_t i = 0; i < kept.trace.size(); ++i)
    EXPECT_EQ(kept.trace[i], scratch.trace[i]) << "trace line " << i;
  // The drive really went somewhere: the car ran and left the start.
  EXPECT_EQ(kept.trace.back()["car"]["state"], 1);
  EXPECT_GT(kept.trace.back()["car"]["z"].get<double>(), -5000 + 20);
}

// The world the reload builds is the one the first load of the process built.
TEST(Restart, TheReloadedSceneEqualsTheFirstLoad) {
  app::Session session(GameOptions("restart-first"));
  engine::World& world = session.World();
  const nlohmann::json first = testsupport::DumpWorld(world);
  for (int i = 0; i < 20; ++i) world.Frame(kFrame);
  world.FindFirst<game::StageManager>()->Restart();
  world.Frame(kFrame);
  EXPECT_EQ(testsupport::DumpWorld(world), first);
}

}  // namespace
