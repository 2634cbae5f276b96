// Synthesised clips on disk: a clip from the cache is the clip synthesis makes, a damaged file
// is ignored and written again, and a silent run makes no samples at all.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "AudioTestKit.h"
#include "engine/audio/ClipCache.h"
#include "engine/audio/ClipSynth.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace audiotest;

// Each test gets its own empty cache folder, and leaves no folder set behind.
struct ClipCache : ::testing::Test {
  fs::path folder;
  void SetUp() override {
    // A parameterised test's name contains a slash, as in IsIgnoredAndWrittenAgain/Empty, so its
    // folder is nested and each kind of damage works on its own files. Clearing the folder first
    // keeps a clip left by an earlier run from passing as a cache hit.
    folder =
        testsupport::TempDir() /
        ("clips-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    engine::clipcache::SetFolder(folder);
  }
  void TearDown() override { engine::clipcache::SetFolder({}); }
  static fs::path FileOf(const Json& recipe) {
    return engine::clipcache::FileOf(engine::clipcache::KeyOf(recipe));
  }
};

// Sizes are compared first, so memcmp never reads past the shorter vector.
bool SameBytes(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(int16_t)) == 0;
}

// In nlohmann's initialiser lists, a list of pairs that each begin with a string becomes an
// object, while {0, 7} stays an array.
const Json kRecipes[] = {
    {{"synth", "engine"}, {"seconds", 0.5}},
    {{"synth", "cry"}, {"voice", "female"}, {"seed", 3}},
    {{"synth", "jingle"}, {"notes", {0, 7}}, {"rate", 22050}},
    {{"synth", "crash"}, {"volume", 0.5}},
};

TEST_F(ClipCache, ACachedClipIsByteIdenticalToAFreshSynthesis) {
  for (const Json& recipe : kRecipes) {
    SCOPED_TRACE(recipe.dump());
    // Render is called directly as the reference, so the expected samples do not come from an
    // AudioClip.
    const engine::synth::Rendered fresh = engine::synth::Render(recipe);
    auto first = engine::AudioClip::Synthesize(recipe);
    EXPECT_EQ(first->SampleCount(), fresh.samples.size());  // known before any sample is made
    EXPECT_EQ(first->Rate(), fresh.rate);
    // Synthesize alone must leave no file; it is the Samples call below that makes the samples and
    // stores them.
    EXPECT_FALSE(fs::exists(FileOf(recipe)));
    ASSERT_TRUE(SameBytes(first->Samples(), fresh.samples));
    EXPECT_FALSE(first->FromCache());
    ASSERT_TRUE(fs::exists(FileOf(recipe)));

    // A new clip object is needed here: the first already holds its samples and would not show
    // that the file can be read.
    auto second = engine::AudioClip::Synthesize(recipe);
    ASSERT_TRUE(SameBytes(second->Samples(), fresh.samples));
    EXPECT_TRUE(second->FromCache());
  }
}

TEST_F(ClipCache, TheKeyIsTheSoundNotTheNameOrNotes) {
  const Json plain = {{"synth", "coin"}};
  Json named = plain;
  named["name"] = "Gold";
  named["// why"] = "the pickup";
  EXPECT_EQ(engine::clipcache::KeyOf(plain), engine::clipcache::KeyOf(named));
  // Each of these differs from the plain coin in one thing that changes the sound: a frequency, a
  // seed or the synth itself.
  for (const Json& other : {Json{{"synth", "coin"}, {"frequency", 990}},
                            Json{{"synth", "coin"}, {"seed", 2}}, Json{{"synth", "boost"}}})
    EXPECT_NE(engine::clipcache::KeyOf(plain), engine::clipcache::KeyOf(other)) << other.dump();
}

// One way to spoil a cache file: `apply` edits the file's whole contents in memory, and `name`
// becomes the test's suffix.
struct Damage {
  const char* name;
  std::function<void(std::string&)> apply;
};

class DamagedCacheFile : public ClipCache, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedCacheFile, IsIgnoredAndWrittenAgain) {
  const Json recipe = {{"synth", "skid"}, {"seconds", 0.25}};
  const std::vector<int16_t> fresh = engine::synth::Render(recipe).samples;
  // Called only for its side effect of writing the cache file that is damaged below.
  engine::AudioClip::Synthesize(recipe)->Samples();
  const fs::path file = FileOf(recipe);
  std::string bytes;
  {
    // The inner scope closes the reader before the same file is opened for writing.
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t whole = bytes.size();
  GetParam().apply(bytes);
  // The temporary stream is flushed and closed at the end of this statement, so the next clip
  // meets the complete damaged file. Truncation matters for the cases that shorten it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

  auto clip = engine::AudioClip::Synthesize(recipe);
  EXPECT_TRUE(SameBytes(clip->Samples(), fresh));
  EXPECT_FALSE(clip->FromCache());
  EXPECT_EQ(fs::file_size(file), whole);
  // The size check cannot tell a repaired file from one with a flipped byte, as both have the same
  // length. Only a second clip that loads from the cache proves that the file was really
  // rewritten.
  auto again = engine::AudioClip::Synthesize(recipe);
  EXPECT_TRUE(SameBytes(again->Samples(), fresh));
  EXPECT_TRUE(again->FromCache());
}

// XOR with a non-zero mask is sure to change the byte, whatever it held. The edits at fixed
// offsets all fall within the first 40 bytes, the part that HeaderOnly keeps.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedCacheFile,
    ::testing::Values(Damage{"Empty", [](std::string& b) { b.clear(); }},
                      Damage{"HeaderOnly", [](std::string& b) { b.resize(40); }},
                      Damage{"Truncated", [](std::string& b) { b.resize(b.size() - 7); }},
                      Damage{"LongerThanAClip", [](std::string& b) { b += "xx"; }},
                      Damage{"SampleChanged", [](std::string& b) { b[b.size() / 2] ^= 0x40; }},
                      Damage{"OtherMagic", [](std::string& b) { b[0] = 'X'; }},
                      Damage{"OtherFormat", [](std::string& b) { b[4] ^= 0x7f; }},
                      Damage{"OtherKey", [](std::string& b) { b[9] ^= 1; }},
                      Damage{"OtherRate", [](std::string& b) { b[16] ^= 1; }},
                      Damage{"OtherLength", [](std::string& b) { b[24] ^= 1; }}),
    [](const auto& info) { return std::string(info.param.name); });

// On a silent output a clip keeps time from its length alone: nothing is made or written.
TEST_F(ClipCache, ASilentOutputMakesNoSamples) {
  engine::World world;
  const Json recipe = {{"synth", "tone"}, {"seconds", 0.1}};
  auto* source = AddSource(world, engine::AudioClip::Synthesize(recipe));
  source->Play();
  // 0.1 s at 1/60 s a frame is 6 frames.
  EXPECT_EQ(FramesUntilSilent(world, *source), 6);
  EXPECT_FALSE(fs::exists(FileOf(recipe)));

  // A real output (a WAV file here) makes them, once, and keeps them.
  engine::AudioSystem::Configure(world, {engine::AudioOutput::WavFile, TempPath("cache.wav")});
  source->Play();
  Frames(world, 10);
  EXPECT_TRUE(fs::exists(FileOf(recipe)));
  // The output is switched away from the file before reading, because ReadWav compares the
  // header's sizes with the bytes on disk.
  engine::AudioSystem::Configure(world, {engine::AudioOutput::None, ""});
  Wav wav = ReadWav(TempPath("cache.wav"));
  ASSERT_TRUE(wav.valid) << wav.problem;
  EXPECT_GT(wav.Peak(), 0.5f);
}

}  // namespace
