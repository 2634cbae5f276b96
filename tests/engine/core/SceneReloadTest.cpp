// Loading the same scene files again: the parsed documents are kept, the world built from them
// is a fresh one equal to the first, and a file that changed is read as it now is.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "CoreTestComponents.h"
#include "SceneText.h"
#include "engine/core/SceneError.h"
#include "tests/support/WorldDump.h"

namespace {

namespace fs = std::filesystem;
using engine::World;

constexpr const char* kPart = R"({"object": {"name": "Part", "children": [{"name": "Tip"}],
    "components": [{"type": "Holder", "count": 7, "target": "Part/Tip"}]}})";
constexpr const char* kScene = R"({"name": "Reload", "layers": {"8": "Car"}, "objects": [
    {"name": "Root", "layer": "Car", "position": [1, 2, 3], "children": [
      {"include": "reload_part.json", "name": "Mounted"}],
     "components": [{"type": "Recorder", "tag": "root"},
                    {"type": "Holder", "label": "x", "target": "Root/Mounted/Tip",
                     "recorder": "Root"}]}]})";

// Writes the scene and its included part; returns the scene's path.
std::string WriteScene(const std::string& part = kPart) {
  coretest::WriteTemp("reload_part.json", part);
  return coretest::WriteTemp("reload.json", kScene);
}

// Rewrites a file keeping its time stamp, as an edit within one tick of the clock would.
void RewriteKeepingTime(const std::string& path, const std::string& text) {
  const auto stamp = fs::last_write_time(path);
  std::ofstream(path, std::ios::trunc) << text;
  fs::last_write_time(path, stamp);
}

std::string IncludePath() {
  return (testsupport::TempDir() / "reload_part.json").string();
}

TEST(SceneReload, AReloadOfUnchangedFilesParsesNothingAndBuildsAFreshEqualWorld) {
  const std::string path = WriteScene();
  World world;
  world.LoadSceneFile(path);
  EXPECT_EQ(world.SceneFiles().Parses(), 2u);  // the scene and its include
  const nlohmann::json first = testsupport::DumpWorld(world);
  auto* holder = world.Find("Root")->GetComponent<coretest::Holder>();
  holder->count = 99;  // the run changes what it loaded
  world.Find("Root/Mounted")->SetActive(false);

  coretest::Recorder::Journal().clear();
  world.LoadSceneFile(path);
  EXPECT_EQ(world.SceneFiles().Parses(), 2u);
  EXPECT_EQ(world.SceneFiles().Reuses(), 2u);
  EXPECT_EQ(testsupport::DumpWorld(world), first);
  // New objects and components, created again: nothing of the first run is left in them.
  auto* again = world.Find("Root")->GetComponent<coretest::Holder>();
  EXPECT_EQ(again->count, 0);
  EXPECT_EQ(again->target.Get(), world.Find("Root/Mounted/Tip"));
  EXPECT_EQ(again->recorder.Get(), world.Find("Root")->GetComponent<coretest::Recorder>());
  EXPECT_TRUE(world.Find("Root/Mounted")->ActiveInHierarchy());
  EXPECT_EQ(world.Find("Root/Mounted")->GetComponent<coretest::Holder>()->count, 7);
  const auto& journal = coretest::Recorder::Journal();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "root.Awake"), 1);
  EXPECT_EQ(world.LayerName(world.Find("Root")->Layer()), "Car");

  // The same as a world that never loaded the files before.
  World fresh;
  fresh.LoadSceneFile(path);
  EXPECT_EQ(testsupport::DumpWorld(fresh), testsupport::DumpWorld(world));
}

TEST(SceneReload, AnEditedFileIsReadAsItNowIsEvenWithItsOldTimeStamp) {
  const std::string path = WriteScene();
  World world;
  world.LoadSceneFile(path);
  // Same length, same time stamp: only the bytes tell.
  std::string edited = kPart;
  edited.replace(edited.find("\"count\": 7"), 10, "\"count\": 8");
  RewriteKeepingTime(IncludePath(), edited);
  world.LoadSceneFile(path);
  EXPECT_EQ(world.Find("Root/Mounted")->GetComponent<coretest::Holder>()->count, 8);
  EXPECT_EQ(world.SceneFiles().Parses(), 3u);  // the include again, not the scene

  World fresh;
  fresh.LoadSceneFile(path);
  EXPECT_EQ(testsupport::DumpWorld(fresh), testsupport::DumpWorld(world));
}

// A file unchanged since long before the last load is not even read again; the status still
// shows any write, whatever the file's time stamp says. A file written just before the load
// is read again (its status could miss a write in the same clock tick) but not parsed.
TEST(SceneReload, ASettledUnchangedFileIsNotReadAndAWriteAlwaysShows) {
  const std::string path = WriteScene();
  World world;
  world.LoadSceneFile(path);
  EXPECT_EQ(world.SceneFiles().Reads(), 2u);
  world.LoadSceneFile(path);  // just written: read and compared
  EXPECT_EQ(world.SceneFiles().Reads(), 4u);
  EXPECT_EQ(world.SceneFiles().Parses(), 2u);

  world.SceneFiles().SetSettleTime(std::chrono::nanoseconds(0));
  world.LoadSceneFile(path);  // the status taken now is trusted from here on
  world.LoadSceneFile(path);
  EXPECT_EQ(world.SceneFiles().Reads(), 6u);
  EXPECT_EQ(world.SceneFiles().Parses(), 2u);

  std::this_thread::sleep_for(std::chrono::milliseconds(30));  // past the clock tick
  std::string edited = kPart;
  edited.replace(edited.find("\"count\": 7"), 10, "\"count\": 6");
  RewriteKeepingTime(IncludePath(), edited);
  world.LoadSceneFile(path);
  EXPECT_EQ(world.SceneFiles().Reads(), 7u);
  EXPECT_EQ(world.Find("Root/Mounted")->GetComponent<coretest::Holder>()->count, 6);
}

TEST(SceneReload, AFileBrokenSinceTheLastLoadIsRefusedAndTheRunningSceneKept) {
  const std::string path = WriteScene();
  World world;
  world.LoadSceneFile(path);
  RewriteKeepingTime(IncludePath(), R"({"object": {"name": "Part", "components": [)");
  EXPECT_THROW(world.LoadSceneFile(path), engine::SceneError);
  ASSERT_NE(world.Find("Root/Mounted/Tip"), nullptr);
  try {
    world.LoadSceneFile(path);  // refused again: the broken text is not kept as good
    ADD_FAILURE() << "the broken include loaded";
  } catch (const engine::SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("reload_part.json: not valid JSON"), std::string::npos)
        << e.what();
  }
  fs::remove(IncludePath());
  EXPECT_THROW(world.LoadSceneFile(path), engine::SceneError);

  WriteScene();  // mended: loads as before
  world.LoadSceneFile(path);
  EXPECT_EQ(world.Find("Root/Mounted")->GetComponent<coretest::Holder>()->count, 7);
}

TEST(SceneReload, FilesTheLatestLoadDidNotReadAreLetGo) {
  const std::string path = WriteScene();
  World world;
  world.LoadSceneFile(path);
  EXPECT_EQ(world.SceneFiles().Kept(), 2u);
  world.LoadSceneFile(coretest::WriteTemp("other.json", R"({"objects": [{"name": "Solo"}]})"));
  EXPECT_EQ(world.SceneFiles().Kept(), 1u);
  world.LoadSceneFile(path);  // parsed afresh
  EXPECT_EQ(world.SceneFiles().Parses(), 5u);
  EXPECT_EQ(world.SceneFiles().Kept(), 2u);
}

}  // namespace
