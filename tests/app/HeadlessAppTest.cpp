// The dashpile executable run headless, as a user or CI would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/app/AppRun.h"

namespace {

namespace fs = std::filesystem;

using apptest::Result;
using apptest::RunDashpile;
using apptest::Slurp;
using apptest::Temp;

// Starts the executable with scenes, scripts and options, then judges the run by its exit code,
// its output and the files it leaves in the temporary directory. Traces are read as one JSON value
// per line, and screenshots by their size and bytes. The scripted drive is shared by two tests:
// one compares two runs with each other, the other compares the last line of a run with a recorded
// hash. A table of bad arguments covers the refusals.
std::string Sample() {
  return std::string(DASHPILE_SOURCE_DIR) + "/assets/scenes/sample.json";
}

// A missing file gives an empty list, while a line that is not valid JSON throws and so fails the
// test.
std::vector<nlohmann::json> ReadTrace(const fs::path& p) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(HeadlessApp, RunsTheSampleSceneAndWritesTheTrace) {
  fs::path trace = Temp("sample.trace");
  Result r =
      RunDashpile("--headless --scene " + Sample() + " --frames 120 --trace-every 10 --trace " +
                  trace.string() + " --store " + Temp("sample.db").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto lines = ReadTrace(trace);
  // 120 frames with a line every 10 give 12 lines, for frames 0, 10 and so on up to 110.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0]["frame"], 0);
  EXPECT_EQ(lines[11]["frame"], 110);
  // Frame 110 already shows the time of 111 frames, 1.85 s, because the clock counts the frame
  // being traced.
  EXPECT_NEAR(lines[11]["time"].get<double>(), 111.0 / 60, 1e-4);
  EXPECT_NEAR(lines[11]["realTime"].get<double>(), 111.0 / 60, 1e-4);
  EXPECT_EQ(lines[11]["timeScale"], 1.0);
  EXPECT_EQ(lines[11]["objects"], 8);
}

// A press, a swerve 110 pixels right, one 180 pixels left and a release. The second press at 200
// is still held when the 240 frames end.
const char* kDrive =
    "10 down 270 300\n60 move 380 300\n120 move 200 300\n160 up\n"
    "200 down 270 300\n";

// The trace of a 240-frame scripted drive on the test road.
std::string DriveTrace(const std::string& name) {
  // Each call rewrites this file with the same text. The trace and the store carry the caller's
  // name, so two drives don't write over each other.
  fs::path input = Temp("drive.txt");
  std::ofstream(input) << kDrive;
  const std::string road = std::string(DASHPILE_SOURCE_DIR) + "/assets/scenes/test_road.json";
  fs::path trace = Temp(name);
  Result r = RunDashpile("--headless --scene " + road + " --frames 240 --seed 7 --input " +
                         input.string() + " --trace " + trace.string() + " --store " +
                         Temp(name + ".db").string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // The raw text is returned, so callers can also notice a change in how the numbers are written.
  return Slurp(trace);
}

// Blank lines are skipped, and text without any other line gives an empty string.
std::string LastLine(const std::string& text) {
  std::istringstream lines(text);
  std::string line, last;
  while (std::getline(lines, line))
    if (!line.empty()) last = line;
  return last;
}

// A replay: the same scene, seed and input script give the same run, byte for byte. The test
// road brings in everything that could drift: physics, riders, particles, sound timing.
TEST(HeadlessApp, ARunReplaysExactlyFromItsSeedAndInput) {
  std::string a = DriveTrace("a.trace"), b = DriveTrace("b.trace");
  // Two empty traces would compare equal, so this has to be ruled out first.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  // And the drive really moved the car down the road.
  std::istringstream lines(a);
  std::string first;
  std::getline(lines, first);
  // Takes the car's z from one trace line. A line without a car makes the test fail with an
  // exception.
  auto z = [](const std::string& l) { return nlohmann::json::parse(l)["car"]["z"].get<double>(); };
  EXPECT_GT(z(LastLine(a)) - z(first), 20);
}

// The drive's final state against the recorded one (tests/app/golden/drives.json). A
// deliberate change of behaviour (tuning, physics) records the new value; an accidental one
// shows up here. Debug, RelWithDebInfo and Release builds agree on it.
TEST(HeadlessApp, TheTestRoadDriveEndsAsRecorded) {
  // The hash covers the line's text, so a renamed, added or reordered field changes it just as a
  // different drive would.
  const std::string last = LastLine(DriveTrace("golden.trace"));
  uint64_t hash = 1469598103934665603ull;  // FNV-1a over the final trace line
  // The unsigned char keeps high bytes from being sign-extended into the hash, and the product
  // wraps modulo 2^64 as unsigned arithmetic defines.
  for (unsigned char c : last) hash = (hash ^ c) * 1099511628211ull;
  std::ostringstream hex;
  // Hex digits without a prefix or leading zeros; the recorded value must be written the same way.
  hex << std::hex << hash;

  std::ifstream in(std::string(DASHPILE_SOURCE_DIR) + "/tests/app/golden/drives.json");
  ASSERT_TRUE(in) << "tests/app/golden/drives.json is missing";
  const nlohmann::json golden = nlohmann::json::parse(in);
  EXPECT_EQ(hex.str(), golden["testRoad"].get<std::string>())
      << "the drive ended differently; final line: " << last;
}

// Width and height from a PNG file's header.
std::pair<int, int> PngSize(const fs::path& p) {
  // In a PNG the 8-byte signature, the chunk length and the IHDR tag fill the first 16 bytes. The
  // width follows at 16 and the height at 20.
  std::ifstream in(p, std::ios::binary);
  // Zeroed, so a missing file gives the size 0 by 0 instead of stray values.
  std::array<unsigned char, 24> h{};
  in.read(reinterpret_cast<char*>(h.data()), h.size());
  auto be = [&](int at) {
    // The numbers are stored high byte first: 300 is 0, 0, 1, 44, which gives 256 + 44.
    return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3];
  };
  return {be(16), be(20)};
}

TEST(HeadlessApp, ScreenshotsAreTakenAtTheFramesAskedAtTheSizeAsked) {
  fs::path a = Temp("shot-a.png"), b = Temp("shot-b.png");
  // Pictures from an earlier test run are removed, so finding the files later proves that this run
  // wrote them.
  fs::remove(a);
  fs::remove(b);
  // Three frames are numbered 0 to 2, so the second picture is taken in the last frame.
  RunDashpile("--headless --scene " + Sample() +
              " --frames 3 --size 200x300 --screenshot-at 0:" + a.string() +
              " --screenshot-at 2:" + b.string() + " --store " + Temp("shot.db").string());
  ASSERT_TRUE(fs::exists(a));
  ASSERT_TRUE(fs::exists(b));
  EXPECT_EQ(PngSize(a), std::make_pair(200, 300));
  EXPECT_NE(Slurp(a), Slurp(b));  // the blocks turned between the two
}

// A headless run lays its UI out only for the frames it draws; the pictures still show it.
TEST(HeadlessApp, ScreenshotsShowTheUi) {
  auto shot = [](const std::string& colour) {
    const fs::path scene = Temp("ui-shot-" + colour + ".json");
    std::ofstream(scene) << R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Panel", "components": [
        {"type": "RectTransform", "sizeDelta": [100, 100]},
        {"type": "Image", "color": "#)" << colour << R"("}]}]}]})";
    const fs::path png = Temp("ui-shot-" + colour + ".png");
    fs::remove(png);
    RunDashpile("--headless --scene " + scene.string() + " --frames 3 --size 200x200" +
                " --screenshot-at 2:" + png.string() + " --store " + Temp("ui-shot.db").string());
    return Slurp(png);
  };
  const std::string shown = shot("ff00ff"), clear = shot("ff00ff00");
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown, clear) << "the panel is in the picture";
}

// A headless run poses the figures that are only drawn only for the frames it draws; the
// pictures show them as if they were posed every frame.
TEST(HeadlessApp, ScreenshotsShowFiguresPosedOnlyToBeDrawnInTheirPose) {
  auto shot = [](bool onlyToDraw, int frame) {
    const std::string name = std::string("figure-shot-") + (onlyToDraw ? "drawn" : "every");
    const fs::path scene = Temp(name + ".json");
    std::ofstream(scene) << R"({"assets": {"animationClips": {"Slide": {"curves": [
        {"path": "Arm", "position": [[0, -3, 1, 8], [1, 3, 1, 8]]}]}}},
      "objects": [
        {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "Figure", "components": [{"type": "Animator", "clips": ["Slide"],
          "poseOnlyToDraw": )" << (onlyToDraw ? "true" : "false") << R"(}],
         "children": [{"name": "Arm", "position": [-3, 1, 8], "components": [
          {"type": "MeshRenderer", "mesh": {"shape": "box", "size": [1, 1, 1]}}]}]}]})";
    const fs::path png = Temp(name + ".png");
    fs::remove(png);
    RunDashpile("--headless --scene " + scene.string() + " --frames 40 --size 120x120" +
                " --screenshot-at " + std::to_string(frame) + ":" + png.string() +
                " --store " + Temp("figure-shot.db").string());
    return Slurp(png);
  };
  const std::string drawn = shot(true, 30), every = shot(false, 30);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn, every);
  EXPECT_NE(drawn, shot(false, 0)) << "the figure moved between the two pictures";
}

// Here the arguments are a finished string, so rows that need a file write it with a lambda called
// on the spot, while GoogleTest collects the parameters and before any test runs.
struct BadRun {
  const char* name;
  std::string args;
  const char* message;
};

class HeadlessAppRefuses : public ::testing::TestWithParam<BadRun> {};

TEST_P(HeadlessAppRefuses, WithAClearMessageAndNonZeroExit) {
  Result r = RunDashpile(GetParam().args);
  // Any non-zero code will do here, since the rows fail at different stages.
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find(GetParam().message), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeadlessAppRefuses,
    ::testing::Values(
        BadRun{"UnknownOption", "--headless --fly", "--fly"},
        BadRun{"BadFrames", "--headless --frames zero", "--frames"},
        BadRun{"MissingScene", "--headless --scene /nonexistent/scene.json", "--scene"},
        BadRun{"BadScreenshot", "--headless --screenshot-at nowhere", "expected FRAME:FILE"},
        BadRun{"BadSize", "--headless --size 12by3", "expected WxH"},
        BadRun{"BadInputScript",
               "--headless --scene " + Sample() + " --input " +
                   [] {
                     std::ofstream(Temp("bad.txt")) << "0 down 1 1\n1 wiggle\n";
                     return Temp("bad.txt").string();
                   }(),
               "line 2: unknown event 'wiggle'"},
        BadRun{"BadScene",
               "--headless --scene " +
                   [] {
                     // The stream closes at the end of this statement, so the scene is complete
                     // before its path is used.
                     std::ofstream(Temp("bad.json"))
                         << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
                     return Temp("bad.json").string();
                   }(),
               "object 'A': component 'Nope': unknown component type"}),
    [](const auto& info) { return std::string(info.param.name); });

// A save named without a folder lies in the working folder, and the parsed scenes are kept
// beside it there as beside any other.
TEST(HeadlessApp, ASaveNamedWithoutAFolderKeepsTheParsedScenesBesideIt) {
  const fs::path folder = Temp("relative-save");
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string cmd = "cd '" + folder.string() + "' && " + DASHPILE_BINARY +
                          " --headless --frames 1 --store save.db >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  ASSERT_TRUE(fs::exists(folder / "save.db"));
  std::error_code ec;
  EXPECT_FALSE(fs::is_empty(folder / "scenes", ec) || ec) << ec.message();
}

// Only the store makes the game's folders: beside a save whose folder is missing nothing is
// kept, and no folder is made for it.
TEST(HeadlessApp, ASaveInAMissingFolderKeepsNothingAndMakesNoFolder) {
  const fs::path folder = Temp("missing-save-folder");
  fs::remove_all(folder);
  const Result r =
      RunDashpile("--headless --frames 1 --store " + (folder / "save.db").string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(fs::exists(folder)) << r.output;
}

TEST(HeadlessApp, HelpListsTheOptions) {
  Result r = RunDashpile("--help");
  EXPECT_EQ(r.exitCode, 0);
  for (const char* opt : {"--headless", "--scene", "--frames", "--input", "--trace",
                          "--trace-every", "--seed", "--store", "--screenshot-at", "--size"})
    EXPECT_NE(r.output.find(opt), std::string::npos) << opt;
}

}  // namespace
