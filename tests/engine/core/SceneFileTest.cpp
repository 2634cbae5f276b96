// Scene files: what loads, and one clear message for each kind of bad file.
#include <gtest/gtest.h>

#include "CoreTestComponents.h"
#include "SceneText.h"
#include "engine/core/SceneError.h"
#include "engine/core/SceneLoader.h"

using engine::World;

namespace {

TEST(SceneFile, LoadsTreeLayersTransformsAndIncludes) {
  // Written before the load, which opens the file when it reaches the include.
  coretest::WriteTemp("part.json", R"({
    "object": {"name": "Part", "children": [{"name": "Tip", "position": [0, 1, 0]}],
               "components": [{"type": "Holder", "target": "Part/Tip"}]}})");
  World world;
  coretest::LoadText(world, R"({
    "name": "Sample",
    "layers": {"8": "Car", "9": "Ground"},
    "objects": [
      {"name": "Root", "layer": "Car", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "scale": 2, "children": [
         {"include": "part.json", "name": "Mounted", "position": [0, 0, 1]},
         {"name": "Plain", "layer": "Default"}
       ],
       "components": [{"type": "Holder", "target": "Root/Mounted/Tip"}]}
    ]})");
  EXPECT_EQ(world.SceneName(), "Sample");
  EXPECT_EQ(world.LayerIndex("Ground"), 9);
  engine::Object* root = world.Find("Root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(world.LayerName(root->Layer()), "Car");
  EXPECT_EQ(world.Find("Root/Plain")->Layer(), 0);  // layer 0 by its name
  // In Root's space the tip is at (0, 1, 1). Scaling by 2 gives (0, 2, 2), the turn of 90° about y
  // takes z to x and gives (2, 2, 0), and Root's position (1, 2, 3) brings it to (3, 4, 3).
  engine::Object* tip = world.Find("Root/Mounted/Tip");
  ASSERT_NE(tip, nullptr);
  // Local (0,1,0) under a child at (0,0,1), under a root turned 90° and scaled 2.
  EXPECT_NEAR(glm::distance(tip->Position(), engine::Vec3(3, 4, 3)), 0, 1e-4);
  EXPECT_EQ(root->GetComponent<coretest::Holder>()->target.Get(), tip);
  // The part names its target "Part/Tip", by its own name, though it is mounted here as "Mounted".
  // Such a path has to follow the renamed object, or a part could not be reused under another
  // name.
  EXPECT_EQ(world.Find("Root/Mounted")->GetComponent<coretest::Holder>()->target.Get(), tip);
}

TEST(SceneFile, VectorsLoadFromListsOrNamedAxes) {
  World world;
  // B lists its keys as z, x, y on purpose: the values are matched by key, so reading them in file
  // order would give (3, 1, 2).
  coretest::LoadText(world, R"({"objects": [
      {"name": "A", "components": [{"type": "Holder", "offset": [1, 2, 3]}]},
      {"name": "B", "components": [{"type": "Holder", "offset": {"z": 3, "x": 1, "y": 2}}]}]})");
  for (const char* name : {"A", "B"}) {
    const engine::Vec3 v = world.Find(name)->GetComponent<coretest::Holder>()->offset;
    EXPECT_EQ(v, engine::Vec3(1, 2, 3)) << name;
  }
}

struct BadCase {
  const char* name;
  const char* text;
  const char* message;  // the error names the place and the problem
};

class BadSceneFile : public ::testing::TestWithParam<BadCase> {};

// A load that fails must leave the world as it was, so a good scene goes in first and is looked
// for again after the error.
TEST_P(BadSceneFile, IsRefusedWithOneMessageAndTheOldSceneStays) {
  World world;
  coretest::LoadText(world, R"({"objects": [{"name": "Old"}]})", "old.json");
  try {
    coretest::LoadText(world, GetParam().text, "bad.json");
    FAIL() << "loaded a bad scene";
  } catch (const engine::SceneError& e) {
    // File name and problem are searched separately, so the wording between them may change
    // without breaking the table.
    EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
  EXPECT_NE(world.Find("Old"), nullptr);
  // A count of 1 also rules out objects of the bad scene that were built before its fault was
  // found, as may happen when a reference is resolved late.
  EXPECT_EQ(world.ObjectCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadSceneFile,
    ::testing::Values(
        BadCase{"Syntax", "{\"objects\": [\n{\"name\": }]}", "not valid JSON at line 2"},
        BadCase{"UnknownComponent",
                R"({"objects": [{"name": "A", "children": [{"name": "B",
                    "components": [{"type": "Nope"}]}]}]})",
                "object 'A/B': component 'Nope': unknown component type"},
        BadCase{"UnknownField",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder", "cuont": 1}]}]})",
                "object 'A': component 'Holder': field 'cuont': unknown field"},
        BadCase{"WrongType",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": "x"}]}]})",
                "field 'count': expected a whole number"},
        BadCase{"MissingReference",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder",
                    "target": "A/Gone"}]}]})",
                "field 'target': no object at path 'A/Gone'"},
        BadCase{"ReferenceToObjectWithoutTheComponent",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder",
                    "recorder": "A"}]}]})",
                "field 'recorder': object 'A' has no Recorder"},
        BadCase{"UnknownLayer", R"({"objects": [{"name": "A", "layer": "Cars"}]})",
                "field 'layer': no layer named 'Cars'"},
        BadCase{"UnknownSection", R"({"physix": {}})", "unknown section 'physix'"},
        BadCase{"NameThatIsNotAString", R"({"objects": [{"name": "A", "children": [{"name": 5}]}]})",
                "object names must be strings"},
        BadCase{"UnknownObjectKey", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
                "object 'A': unknown key 'postion'"},
        BadCase{"WiredCallToUnknownMethod",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder"},
                    {"type": "Holder", "onPoke": [{"target": "A", "component": "Recorder",
                    "method": "Nope"}]}]}]})",
                "Recorder has no callable method 'Nope'"},
        BadCase{"VectorWithAnAxisMissing",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder",
                    "offset": {"x": 1, "y": 2}}]}]})",
                "field 'offset': expected the keys x, y, z"},
        BadCase{"VectorWithAStrayAxis",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder",
                    "offset": {"x": 1, "y": 2, "q": 3}}]}]})",
                "field 'offset': expected a number for 'z'"},
        BadCase{"MissingInclude", R"({"objects": [{"include": "nowhere.json"}]})",
                "field 'include': cannot open the included file"},
        BadCase{"RelativeReferenceToTwoObjectsOfOneName",
                R"({"objects": [{"name": "A", "children": [{"name": "W"}, {"name": "W"}],
                    "components": [{"type": "Holder", "target": "./W"}]}]})",
                "field 'target': the path './W' names more than one object"},
        BadCase{"RootReferenceToTwoObjectsOfOneName",
                R"({"objects": [{"name": "A"}, {"name": "A"},
                    {"name": "B", "components": [{"type": "Holder", "target": "/A"}]}]})",
                "the path '/A' names more than one object"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneFile, AnIncludedFileWithoutItsObjectIsRefused) {
  // The first text is an object that lacks the key "object"; the second has it, but wrapped in a
  // list. Both must give the same kind of message.
  for (const char* text : {R"({"assets": {}})", R"([{"object": {"name": "A"}}])"}) {
    SCOPED_TRACE(text);
    coretest::WriteTemp("objectless.json", text);
    // A new world for each text, so a document kept from the first one can't stand in for the
    // second under the same path.
    World world;
    try {
      coretest::LoadText(world, R"({"objects": [{"include": "objectless.json"}]})");
      // ADD_FAILURE lets the loop go on to the next text, where FAIL would leave the test.
      ADD_FAILURE() << "loaded";
    } catch (const engine::SceneError& e) {
      EXPECT_NE(std::string(e.what()).find("objectless.json: an included file must be"),
                std::string::npos)
          << e.what();
    }
  }
}

TEST(SceneFile, JsonNestsAsDeepAsTheLimitAndNoDeeper) {
  // lists(2) gives "[[]]", so the argument is exactly the nesting depth.
  auto lists = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_NO_THROW(engine::ParseSceneJson(lists(512)));
  EXPECT_THROW(engine::ParseSceneJson(lists(513)), engine::SceneJsonError);
  // For an ordinary document the result must equal that of the JSON library's own parser,
  // including whole and fractional numbers, null and an empty object.
  EXPECT_EQ(engine::ParseSceneJson(R"({"a": [{"b": [1, 2.5, "c", true, null]}], "d": {}})"),
            engine::Json::parse(R"({"a": [{"b": [1, 2.5, "c", true, null]}], "d": {}})"));
}

TEST(SceneFile, AnIncludeCycleIsRefused) {
  // The loop goes through two files, so comparing a file with the one that directly includes it
  // would not find it. Undetected, the load would go from one to the other without end.
  coretest::WriteTemp("loop_a.json",
                      R"({"object": {"name": "A", "children": [{"include": "loop_b.json"}]}})");
  coretest::WriteTemp("loop_b.json",
                      R"({"object": {"name": "B", "children": [{"include": "loop_a.json"}]}})");
  World world;
  EXPECT_THROW(coretest::LoadText(world, R"({"objects": [{"include": "loop_a.json"}]})"),
               engine::SceneError);
}

TEST(SceneFile, ReloadByNameDestroysEverythingAndLoadsAfresh) {
  World world;
  coretest::LoadText(world, R"({"name": "Same", "objects": [{"name": "A",
      "components": [{"type": "Recorder"}]}]})",
                     "same.json");
  static int classWide = 0;  // stands for a class-wide counter that must survive
  classWide = 5;
  engine::Object* first = world.Find("A");
  engine::Ref<engine::Object> ref = first;
  // Made by code and absent from the file, so the reload must remove it and not bring it back.
  world.CreateObject("Extra");
  // The name matches the scene's "name" entry, "Same", and not the file name "same.json".
  world.LoadScene("Same");
  EXPECT_TRUE(ref);  // takes effect at the end of the frame
  world.Frame(0.02f);
  EXPECT_FALSE(ref);
  // With the old reference already null, this can't be the first A: it is a new object built from
  // the file.
  EXPECT_NE(world.Find("A"), nullptr);
  EXPECT_EQ(world.Find("Extra"), nullptr);
  EXPECT_EQ(classWide, 5);
  // The reload comes at the end of the frame and starts this clock again, so the frame's 0.02 s is
  // not counted.
  EXPECT_NEAR(world.GetTime().timeSinceLevelLoad, 0, 1e-9);
}

}  // namespace
