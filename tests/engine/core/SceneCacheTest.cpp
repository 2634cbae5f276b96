// Parsed scene files kept on disk between starts: a start with unchanged files reads each
// document back and builds the same world; a copy that is damaged, foreign or made from
// another text is ignored with a log line and made again; a bad file is refused as ever.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CoreTestComponents.h"
#include "SceneText.h"
#include "engine/core/Log.h"
#include "engine/core/SceneCache.h"
#include "engine/core/SceneError.h"
#include "engine/core/SceneLoader.h"
#include "tests/support/WorldDump.h"

namespace {

namespace fs = std::filesystem;
using engine::World;

constexpr const char* kPart = R"({"object": {"name": "Part", "children": [{"name": "Tip"}],
    "components": [{"type": "Holder", "count": 7, "target": "Part/Tip"}]}})";
constexpr const char* kScene = R"({"name": "Cached", "layers": {"8": "Car"}, "objects": [
    {"name": "Root", "layer": "Car", "position": [1.5, -2, 3e2], "scale": 2, "children": [
      {"include": "cached_part.json", "name": "Mounted"}],
     "components": [{"type": "Holder", "label": "x\u00e9", "target": "Root/Mounted/Tip"}]}]})";

fs::path CacheFolder() {
  return testsupport::TempDir() / "scene-cache";
}

std::string WriteScene() {
  fs::remove_all(CacheFolder());
  coretest::WriteTemp("cached_part.json", kPart);
  return coretest::WriteTemp("cached.json", kScene);
}

// Loads the scene in a world of its own that keeps its documents in CacheFolder().
struct Start {
  World world;
  explicit Start(const std::string& path) {
    world.SceneFiles().SetCacheFolder(CacheFolder());
    world.LoadSceneFile(path);
  }
};

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The bytes with the bits `bits` of the one at `at` flipped (counted from the end when below 0).
[[gnu::noinline]] std::string Flipped(std::string bytes, long at, int bits) {
  const size_t i = at < 0 ? bytes.size() - size_t(-at) : size_t(at);
  bytes.at(i) = char(bytes.at(i) ^ bits);
  return bytes;
}

TEST(SceneCache, ALaterStartReadsEachFileBackAndBuildsTheSameWorld) {
  const std::string path = WriteScene();
  World parsed;
  parsed.LoadSceneFile(path);

  Start first(path);
  EXPECT_EQ(first.world.SceneFiles().Parses(), 2u);
  EXPECT_EQ(first.world.SceneFiles().CacheLoads(), 0u);
  EXPECT_EQ(std::distance(fs::directory_iterator(CacheFolder()), {}), 2);

  engine::LogCapture log;
  Start second(path);
  EXPECT_EQ(second.world.SceneFiles().Parses(), 0u);
  EXPECT_EQ(second.world.SceneFiles().CacheLoads(), 2u);
  EXPECT_EQ(testsupport::DumpWorld(second.world), testsupport::DumpWorld(parsed));
  EXPECT_TRUE(log.Lines().empty());

  // An edited include is parsed again; the scene itself still comes from its copy.
  coretest::WriteTemp("cached_part.json", std::string(kPart) + "\n");
  Start third(path);
  EXPECT_EQ(third.world.SceneFiles().Parses(), 1u);
  EXPECT_EQ(third.world.SceneFiles().CacheLoads(), 1u);
}

TEST(SceneCache, TheCopyOfTheGameSceneIsTheDocumentItsJsonGives) {
  std::ifstream in(std::string(DASHPILE_SOURCE_DIR) + "/assets/scenes/GameScene.json",
                   std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  const engine::Json parsed = engine::ParseSceneJson(text);
  fs::remove_all(CacheFolder());
  engine::SceneCache cache;
  cache.SetFolder(CacheFolder());
  ASSERT_TRUE(cache.Save(text, parsed));
  const std::optional<engine::Json> kept = cache.Load(text);
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, parsed);
  EXPECT_EQ(kept->dump(), parsed.dump());  // the same kinds of number, too
  EXPECT_FALSE(cache.Load(text + " "));
}

// Each way a kept copy can be wrong: it is ignored with a log line saying why, the file is
// parsed from its JSON, and the copy is written again.
TEST(SceneCache, AWrongCopyIsIgnoredAndMadeAgain) {
  struct Case {
    const char* what;
    std::function<std::string(std::string)> spoil;
    const char* logged;
  };
  const long kHeader = 40;
  const Case cases[] = {
      {"not a cache file", [](std::string) { return std::string("{\"objects\": []}"); },
       "not a scene cache file of this version"},
      {"an empty file", [](std::string) { return std::string(); },
       "not a scene cache file of this version"},
      {"the start of a header", [](std::string b) { return b.substr(0, 20); },
       "not a scene cache file of this version"},
      {"another format",
       [](std::string b) { return Flipped(b, 4, 1); },
       "not a scene cache file of this version"},
      {"another text of the same size",
       [&](std::string b) { return Flipped(b, kHeader + 12, 1); },
       "made from another text"},
      {"another text's size",
       [](std::string b) { return Flipped(b, 8, 1); },
       "made from another text"},
      {"cut short", [](std::string b) { return b.substr(0, b.size() - 3); },
       "truncated or overlong"},
      {"with bytes after it", [](std::string b) { return b + "x"; }, "truncated or overlong"},
      {"a document size that adds up to the file's only by wrapping round",
       [&](std::string b) {
         uint64_t textSize;
         std::memcpy(&textSize, b.data() + 8, sizeof textSize);
         for (size_t i = 24; i < 32; ++i) b[i] = '\xff';  // 2^64 - 1
         return b.substr(0, size_t(kHeader) + textSize - 1);
       },
       "truncated or overlong"},
      {"a byte of the document changed",
       [](std::string b) { return Flipped(b, -2, 0x20); },
       "damaged"},
  };
  const std::string path = WriteScene();
  const std::string sceneText = ReadBytes(path);
  engine::SceneCache naming;
  naming.SetFolder(CacheFolder());
  const fs::path copy = naming.FileOf(sceneText);
  { Start made(path); }
  const std::string good = ReadBytes(copy);
  ASSERT_GT(good.size(), size_t(kHeader) + sceneText.size());
  World parsed;
  parsed.LoadSceneFile(path);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(copy, c.spoil(good));
    engine::LogCapture log;
    Start start(path);
    EXPECT_EQ(start.world.SceneFiles().Parses(), 1u);
    EXPECT_EQ(testsupport::DumpWorld(start.world), testsupport::DumpWorld(parsed));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "scene cache: ignoring '" + copy.string() + "': " + c.logged);
    EXPECT_EQ(ReadBytes(copy), good);
  }
}

// The copy's checksum is what catches a change to the document that still reads as one.
TEST(SceneCache, ADocumentChangedBehindItsChecksumIsRefused) {
  const std::string path = WriteScene();
  { Start made(path); }
  engine::SceneCache cache;
  cache.SetFolder(CacheFolder());
  const std::string text = ReadBytes(path);
  std::string bytes = ReadBytes(cache.FileOf(text));
  const size_t at = bytes.rfind("Cached");  // in the document, after the text
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 'K';  // still a valid document, naming the scene "Kached"
  WriteBytes(cache.FileOf(text), bytes);
  engine::LogCapture log;
  EXPECT_FALSE(cache.Load(text));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find(": damaged"), std::string::npos);
}

// The kept copy of `text` with its document replaced by `document` and checksummed afresh,
// as a copy that is well made but whose document is not a tree the writer could have made.
std::string WithDocument(const std::string& copy, size_t textSize, const std::string& document) {
  std::string bytes = copy.substr(0, 40 + textSize) + document;
  const uint64_t size = document.size(), sum = engine::SceneCache::HashOf(document);
  std::memcpy(bytes.data() + 24, &size, 8);
  std::memcpy(bytes.data() + 32, &sum, 8);
  return bytes;
}

std::string U32(uint32_t n) {
  return std::string(reinterpret_cast<const char*>(&n), 4);
}

// Read back only as a whole tree: each way a document can be malformed behind a good checksum
// is refused as damaged (and not read past its end, nor trusted for a size it claims).
TEST(SceneCache, ADocumentThatIsNotAWholeTreeIsRefused) {
  const std::string text = R"({"a": [1, "xy"], "b": 2})";
  const engine::Json parsed = engine::ParseSceneJson(text);
  fs::remove_all(CacheFolder());
  engine::SceneCache cache;
  cache.SetFolder(CacheFolder());
  ASSERT_TRUE(cache.Save(text, parsed));
  const std::string good = ReadBytes(cache.FileOf(text));
  const std::string tree = good.substr(40 + text.size());
  // object of 2: "a" -> list of 2 (integer 1, string "xy"), "b" -> integer 2
  const size_t list = 1 + 4 + 4 + 1, listSize = list + 1, xySize = listSize + 4 + 9 + 1;
  const size_t keyB = xySize + 4 + 2 + 4;
  ASSERT_EQ(tree.substr(keyB, 1), "b");
  ASSERT_EQ(tree.size(), keyB + 1 + 9);
  auto with = [&](size_t at, const std::string& bytes) {
    return tree.substr(0, at) + bytes + tree.substr(at + bytes.size());
  };
  std::string deep;
  for (int i = 0; i < 513; ++i) deep += '\x07' + U32(1);
  const struct {
    const char* what;
    std::string document;
  } cases[] = {
      {"an unknown tag", with(list, "\x7f")},
      {"a list longer than the bytes left", with(listSize, U32(0xffffffffu))},
      {"a string running past the end", with(xySize, U32(1000))},
      {"a key given twice", with(keyB, "a")},
      {"bytes after the tree", tree + '\0'},
      {"the tree cut inside a number", tree.substr(0, tree.size() - 1)},
      {"no tree at all", ""},
      {"a lone string running past the end", "\x06" + U32(1000)},
      {"an object cut before its size", "\x08"},
      {"a key running past the end", "\x08" + U32(1) + U32(50) + "k"},
      {"lists nested deeper than a scene may", deep + '\0'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(cache.FileOf(text), WithDocument(good, text.size(), c.document));
    engine::LogCapture log;
    EXPECT_FALSE(cache.Load(text));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "scene cache: ignoring '" + cache.FileOf(text).string() +
                                  "': damaged");
  }
  // As deep as a scene may nest still reads back.
  WriteBytes(cache.FileOf(text), WithDocument(good, text.size(), deep.substr(5) + '\0'));
  const std::optional<engine::Json> nested = cache.Load(text);
  ASSERT_TRUE(nested);
  std::string pointer;
  for (int i = 0; i < 512; ++i) pointer += "/0";
  EXPECT_TRUE(nested->contains(engine::Json::json_pointer(pointer)));
  // A value no scene text gives is never kept, nor anything without a folder.
  EXPECT_FALSE(cache.Save(text, engine::Json::binary({1, 2})));
  EXPECT_FALSE(engine::SceneCache().Save(text, parsed));
}

// A change of any one byte, or of the length alone, gives another hash.
TEST(SceneCache, TheHashSeesEveryByteAndTheLength) {
  const std::string text = "0123456789abcdefghijk";
  const uint64_t hash = engine::SceneCache::HashOf(text);
  for (size_t i = 0; i < text.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(engine::SceneCache::HashOf(Flipped(text, long(i), 0x10)), hash);
  }
  EXPECT_NE(engine::SceneCache::HashOf(""), engine::SceneCache::HashOf(std::string(1, '\0')));
  EXPECT_NE(engine::SceneCache::HashOf(std::string(8, '\0')),
            engine::SceneCache::HashOf(std::string(16, '\0')));
}

TEST(SceneCache, ABadFileIsRefusedWithItsOwnMessageAndLeavesNoCopy) {
  fs::remove_all(CacheFolder());
  const std::string path = coretest::WriteTemp(
      "cached_bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Holder",
      "count": "seven"}]}]})");
  const std::string dup = coretest::WriteTemp("cached_dup.json", R"({"name": "a", "name": "b"})");
  for (const std::string& file : {path, dup}) {
    World plain;
    std::string expected;
    try {
      plain.LoadSceneFile(file);
    } catch (const engine::SceneError& e) {
      expected = e.what();
    }
    ASSERT_FALSE(expected.empty());
    for (int start = 0; start < 2; ++start) {
      World world;
      world.SceneFiles().SetCacheFolder(CacheFolder());
      try {
        world.LoadSceneFile(file);
        ADD_FAILURE() << "loaded " << file;
      } catch (const engine::SceneError& e) {
        EXPECT_EQ(e.what(), expected);
      }
    }
  }
  // The component's fault is found after parsing: its text parsed, and its copy is kept.
  EXPECT_EQ(std::distance(fs::directory_iterator(CacheFolder()), {}), 1);
}

}  // namespace
