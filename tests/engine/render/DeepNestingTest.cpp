// Nesting is bounded where a scene is read: objects (with their includes) and mesh parts nest
// at most LoadContext::kMaxNesting levels, and a file far deeper than that is refused while it
// is parsed, before anything walks it. Each limit is tried at the limit and one past it.
#include <gtest/gtest.h>

#include <string>

#include "RenderTestScene.h"
#include "engine/core/SceneError.h"

namespace {

constexpr int kLimit = engine::LoadContext::kMaxNesting;

// `depth` objects, each the only child of the one before.
std::string NestedObjects(int depth) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) text += R"({"name": "o", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

// A mesh whose parts nest `depth` levels, with one box at the bottom.
std::string NestedMesh(int depth) {
  std::string mesh;
  for (int i = 0; i < depth; ++i) mesh += R"({"shape": "parts", "parts": [)";
  mesh += R"({"shape": "box"})";
  for (int i = 0; i < depth; ++i) mesh += "]}";
  return R"({"objects": [{"name": "Deep", "components": [{"type": "MeshRenderer", "mesh": )" +
         mesh + "}]}]}";
}

// Each file holds one object that includes the next; the last holds a plain one.
std::string IncludeChain(int depth) {
  for (int i = 1; i < depth; ++i) {
    std::string next = i + 1 < depth
                           ? R"({"include": "chain)" + std::to_string(i + 1) + R"(.json"})"
                           : R"({"name": "end"})";
    std::ofstream(rendertest::TempDir() / ("chain" + std::to_string(i) + ".json"))
        << R"({"object": {"name": "c", "children": [)" + next + "]}}";
  }
  return depth > 1 ? R"({"objects": [{"include": "chain1.json"}]})"
                   : R"({"objects": [{"name": "end"}]})";
}

std::string Refusal(const std::string& text) {
  engine::World world;
  try {
    rendertest::LoadScene(world, text, "deep.json");
  } catch (const engine::SceneError& e) {
    return e.what();
  }
  return "";
}

TEST(DeepNesting, ObjectsIncludesAndMeshPartsLoadUpToTheLimitAndAreRefusedPastIt) {
  struct Case {
    const char* name;
    std::string (*make)(int);
    const char* file;  // that holds the object one level too deep
    const char* says;
  };
  const Case cases[] = {
      {"objects", NestedObjects, "deep.json", "objects nest deeper than the limit of 64 levels"},
      {"includes", IncludeChain, "chain64.json: object 'c/end'",
       "objects nest deeper than the limit of 64 levels"},
      {"mesh parts", NestedMesh, "deep.json", "parts nest deeper than the limit of 64 levels"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Refusal(c.make(kLimit)), "") << c.name << " at the limit must load";
    std::string why = Refusal(c.make(kLimit + 1));
    EXPECT_NE(why.find(c.file), std::string::npos) << c.name << ": " << why;
    EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
  }
  // The object path is named, cut short.
  EXPECT_NE(Refusal(NestedObjects(kLimit + 1)).find("object 'o/o/o/o/"), std::string::npos);
}

TEST(DeepNesting, TwelveThousandLevelsAreRefusedWhileParsing) {
  for (const std::string& text : {NestedObjects(12000), NestedMesh(12000)}) {
    std::string why = Refusal(text);
    EXPECT_NE(why.find("deep.json: nests deeper than the limit of 512 levels"), std::string::npos)
        << why.substr(0, 300);
  }
}

}  // namespace
