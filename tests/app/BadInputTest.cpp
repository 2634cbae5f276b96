// Bad input from each place it enters (scene file, input script, command line, store file):
// refused or worked around with the exit code and the message a player or engineer needs, in
// one short line with outside text cut and escaped, and nothing of the save lost.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/store/Store.h"
#include "tests/app/AppRun.h"
#include "tests/engine/store/StoreTestFiles.h"

namespace {

namespace fs = std::filesystem;
using apptest::Result;
using apptest::RunDashpile;
using apptest::Slurp;
using apptest::Temp;

// The temporary ofstream is destroyed at the end of its statement, which flushes and closes the
// file, so the text is on disk before the path is handed to a run. Binary mode keeps control bytes
// and line ends exactly as the case wrote them.
std::string Write(const std::string& name, const std::string& text) {
  std::ofstream(Temp(name), std::ios::binary) << text;
  return Temp(name).string();
}

// A headless run of the sample scene with its own save.
std::string Run(const std::string& more) {
  // No --frames is set here, so a case can give its own, as NotANumber and
  // ScreenshotAfterTheLastFrame do. `more` comes last on the line; EmptyStorePath relies on that
  // to name a second --store after the good one.
  return "--headless --store " + Temp("bad-input.db").string() + " --scene " +
         std::string(DASHPILE_SOURCE_DIR) + "/assets/scenes/sample.json " + more;
}

// A short headless run of a scene made of `objects` (and any top-level sections in `more`).
std::string Scene(const std::string& objects, const std::string& more = "") {
  // `more` is pasted straight in front of "objects", so it must end with its own comma, as the
  // physics section in SceneInfinity does. `objects` is the inside of a JSON array; an empty
  // string gives a valid scene with no objects.
  return "--headless --frames 2 --store " + Temp("bad-input.db").string() + " --scene " +
         Write("bad-input.json", "{" + more + "\"objects\": [" + objects + "]}");
}

// A command line refused before any scene loads.
std::string Cli(const std::string& more) {
  // No --scene is given here, so that a case can pass its own without naming two.
  return "--headless --frames 2 --store " + Temp("bad-input.db").string() + " " + more;
}

// The script is the only thing wrong in such a run: scene and store are the ones Run gives to the
// command-line cases too.
std::string Script(const std::string& text) {
  return Run("--input " + Write("bad-input.txt", text));
}

// The layout of a real save. SaveWithANegativeLevel, SaveWithGoldPast32Bits and StoreWithABadRow
// build on it so that only their rows are at fault, while the foreign database leaves it out.
const std::string kStoreTable =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";

// A save for the run at `path`, made from `sql`, and the arguments of a run that uses it.
std::string Save(const std::string& name, const std::string& sql) {
  // The old file goes first, so that the database holds what `sql` makes and nothing left at that
  // path by an earlier test run.
  fs::path path = Temp(name);
  fs::remove(path);
  storetest::MakeDatabase(path, sql);
  return "--headless --frames 2 --store " + path.string() + " --scene " +
         std::string(DASHPILE_SOURCE_DIR) + "/assets/scenes/sample.json";
}

// A save for a short headless run of the game scene itself, whose stage and shop read it.
std::string GameSave(const std::string& name, const std::string& rows) {
  fs::path path = Temp(name);
  fs::remove(path);
  storetest::MakeDatabase(path, kStoreTable + rows + "PRAGMA user_version = 1;");
  return "--headless --frames 3 --store " + path.string();
}

// A folder of its own, emptied, for the files beside a store.
fs::path Folder(const std::string& name) {
  // Emptying the folder matters for what a case creates in it: mkfifo, for one, fails when the
  // name is already taken.
  fs::path folder = Temp(name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// A global because two separate lambdas of one case share it: `args` sets it before the run and
// `nothingLost` compares the file with it afterwards. Lambdas at namespace scope have no locals to
// capture.
std::string notesBytes;  // the player's file named as a store, before the run

// One row of the table. The test calls `args`, runs the executable with the result, checks
// `exitCode` and `says`, and calls `nothingLost` last.
struct BadInput {
  const char* name;
  // A function and not a string, so that the files are written when the case runs, not while the
  // table is being built at program start.
  std::function<std::string()> args;  // writes the files the case needs
  int exitCode;
  // Looked for anywhere in the output, so it may start or stop in the middle of a line. Cases use
  // that to leave out the temporary folder's path.
  const char* says;
  // The default does nothing but must be there: the test calls this for each case, and calling an
  // empty std::function throws.
  std::function<void()> nothingLost = [] {};
};

// GoogleTest finds this through the argument's namespace and prints the case by name. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const BadInput& c, std::ostream* out) {
  *out << c.name;
}

const std::string kForeignSql = "CREATE TABLE scores(v INTEGER); INSERT INTO scores VALUES(7);";
std::string foreignBytes;  // the foreign save as it was before the run

// The first two cases differ in where the number stops fitting: 1e39 is a valid double but above
// the largest float, about 3.4e38, so the field refuses it; 1e400 is beyond a double as well, so
// reading the JSON already fails and the message names the file, not an object.
const BadInput kCases[] = {
    // --- scene files (a bad scene ends the run with 1) ---
    {"SceneFloatTooBigForAFloat",
     [] { return Scene(R"({"name": "A", "position": [0, 1e39, 0]})"); }, 1,
     "object 'A': field 'position': expected a finite number within +-3.40282e+38, found 1e+39"},
    {"SceneInfinity", [] { return Scene("", R"("physics": {"gravity": [0, -1e400, 0]}, )"); }, 1,
     "bad-input.json: holds a number too large to read: '-1e400'"},
    {"SceneIntegerThatWouldWrap",
     [] {
       // 4294967296 is 2 to the power 32. Cut to 32 bits it would become 0 and the mistake would
       // go unseen.
       return Scene(R"({"name": "A", "components": [{"type": "ParticleSystem",
                        "maxParticles": 4294967296}]})");
     },
     1, "field 'maxParticles': expected a whole number from -2147483648 to 2147483647, found"},
    {"SceneMeshCountThatWouldWrap",
     [] {
       // 4294967299 is 2 to the power 32 plus 3. Cut to 32 bits it would be 3, the smallest count
       // allowed, so a range check made after the cut would let it pass.
       return Scene(R"({"name": "A", "components": [{"type": "MeshRenderer",
                        "mesh": {"shape": "cylinder", "segments": 4294967299}}]})");
     },
     1, "'segments' must be a whole number from 3 to 256"},
    {"SceneEnumOutsideItsValues",
     [] { return Scene(R"({"name": "A", "components": [{"type": "Camera", "clearFlags": 99}]})"); },
     1, "component 'Camera': field 'clearFlags': expected a whole number from 0 to 3"},
    {"SceneFieldOutsideItsRange",
     [] { return Scene(R"({"name": "A", "components": [{"type": "Camera", "nearClip": 0}]})"); }, 1,
     "field 'nearClip': must be greater than 0, found 0"},
    {"SceneFieldOutsideAnOpenRange",
     [] {
       // 180 is the limit itself, which checks that the upper end of the range is excluded.
       return Scene(R"({"name": "A", "components": [{"type": "Camera", "fieldOfView": 180}]})");
     },
     1, "field 'fieldOfView': must be greater than 0 and less than 180, found 180"},
    {"SceneFieldsThatContradict",
     [] {
       // The near plane lies behind the far one, 10 against 5. The message has to name both
       // fields, since neither number is wrong by itself.
       return Scene(R"({"name": "A", "components": [{"type": "Camera", "nearClip": 10,
                        "farClip": 5}]})");
     },
     1, "component 'Camera': 'farClip' must be greater than 'nearClip'"},
    {"SceneDuplicateKey", [] { return Scene(R"({"name": "A", "name": "B"})"); }, 1,
     "the key 'name' appears twice in one object"},
    {"SceneReferenceToTwoObjectsOfOneName",
     [] {
       // Both children of Views are called W, so the path fits two objects. The case expects a
       // refusal, not a silent choice of the first.
       return Scene(R"({"name": "Views", "children": [{"name": "W"}, {"name": "W"}],
                        "components": [{"type": "CameraViewSwitch", "gameViews": ["Views/W"]}]})");
     },
     1, "field 'gameViews': the path 'Views/W' names more than one object"},
    {"SceneMissingInclude",
     [] {
       // The expected path 'Car/Rider' uses the name given beside the include, since the file that
       // would describe the object cannot be opened.
       return Scene(R"({"name": "Car", "children": [{"include": "gone.json", "name": "Rider"}]})");
     },
     1, "object 'Car/Rider': field 'include': cannot open the included file"},
    {"SceneUnprintableKey", [] { return Scene("{\"name\": \"A\", \"\\u001b[2Jx\": 1}"); }, 1,
     "object 'A': unknown key '\\x1b[2Jx'"},
    {"SceneHugeKey",
     [] { return Scene("{\"name\": \"A\", \"" + std::string(100000, 'k') + "\": 1}"); }, 1,
     "kkkk'... (100000 bytes)"},
    // --- input scripts (a bad script ends the run with 2 before it starts) ---
    {"ScriptNaN", [] { return Script("0 down 270 300\n5 move nan 300\n"); }, 2,
     "line 2: 'move' needs pixel coordinates X Y (finite numbers, like 270 300), found 'nan'"},
    {"ScriptInfinity", [] { return Script("0 down 270 inf\n"); }, 2,
     "line 1: 'down' needs pixel coordinates X Y (finite numbers, like 270 300), found 'inf'"},
    {"ScriptHugeToken", [] { return Script("0 " + std::string(5000000, 'x') + "\n"); }, 2,
     "line 1: unknown event 'xxxxxxxx"},
    {"ScriptUnprintableKeyName", [] { return Script("0 keydown \x1b[2J\x07\n"); }, 2,
     "line 1: unknown key '\\x1b[2J\\x07' (space, return, escape, v)"},
    // --- command lines (refused with 2 before anything runs) ---
    {"NotANumber", [] { return Run("--frames abc"); }, 2,
     "--frames: expected a whole number from 1 to 100000000, got 'abc'"},
    {"FrameTimeNaN", [] { return Run("--frame-time nan"); }, 2,
     "--frame-time: expected a number from 0.0001 to 1 (like 0.0166667), got 'nan'"},
    {"FrameTimeInfinity", [] { return Run("--frame-time inf"); }, 2,
     "--frame-time: expected a number from 0.0001 to 1 (like 0.0166667), got 'inf'"},
    {"ScreenshotAfterTheLastFrame",
     [] { return Run("--frames 5 --screenshot-at 99:" + Temp("never.png").string()); }, 2,
     "--screenshot-at: frame 99 comes after the last frame (4) of a run of --frames 5",
     [] { EXPECT_FALSE(fs::exists(Temp("never.png"))); }},
    {"EmptyStorePath", [] { return Run("--store ''"); }, 2,
     "--store: expected a file path, got an empty one"},
    {"ClockBefore1970", [] { return Run("--clock -5"); }, 2,
     "--clock: expected a whole number from 0 to 2147483647, got '-5'"},
    {"ClockPastTheStampsRange", [] { return Run("--clock 2147483648"); }, 2,
     "--clock: expected a whole number from 0 to 2147483647, got '2147483648'"},
    // --- store files (the game runs on; the save is kept) ---
    {"StoreOfAnotherProgram",
     [] {
       std::string args = Save("foreign.db", kForeignSql);
       // Read after Save has built the database and before the run starts, so any byte the run
       // changes shows up in the comparison.
       foreignBytes = Slurp(Temp("foreign.db"));
       return args;
     },
     0, "foreign.db' is another program's database (it has no kv table); it is left untouched",
     [] {
       EXPECT_EQ(Slurp(Temp("foreign.db")), foreignBytes);
       // Matching bytes are not enough: this also checks that no file whose name begins with
       // foreign.db.corrupt appeared beside it.
       EXPECT_TRUE(
           storetest::FilesStartingWith(testsupport::TempDir(), "foreign.db.corrupt").empty());
     }},
    {"StoreNamesAFileThatIsNoSave",
     [] {
       // Set before the return statement, which writes these same bytes to the file. Plain text
       // lacks the header that opens every SQLite database.
       notesBytes = "shopping: milk, eggs\n";
       return "--headless --frames 2 --store " + Write("notes.txt", notesBytes) + " --scene " +
              std::string(DASHPILE_SOURCE_DIR) + "/assets/scenes/sample.json";
     },
     0, "notes.txt' is not a save (it is no SQLite database); it is left untouched",
     [] {
       EXPECT_EQ(Slurp(Temp("notes.txt")), notesBytes);
       EXPECT_TRUE(
           storetest::FilesStartingWith(testsupport::TempDir(), "notes.txt.corrupt").empty());
     }},
    {"StoreInAFolderThatIsNotThere",
     [] {
       // A folder left from an earlier run would turn this into an ordinary save, and the check
       // afterwards that the folder does not exist would fail.
       fs::remove_all(Temp("no-such-folder"));
       return "--headless --frames 2 --store " +
              (Temp("no-such-folder") / "sub" / "save.db").string() + " --scene " +
              std::string(DASHPILE_SOURCE_DIR) + "/assets/scenes/sample.json";
     },
     0, "no-such-folder/sub' does not exist; progress will not be saved",
     [] { EXPECT_FALSE(fs::exists(Temp("no-such-folder"))); }},
    {"ScoresMakeNoSave",
     [] {
       // The folder exists but is empty, so the check afterwards catches anything the command
       // leaves there, be it the database or a file beside it.
       fs::remove_all(Temp("scores-folder"));
       fs::create_directories(Temp("scores-folder"));
       return "--scores --store " + (Temp("scores-folder") / "save.db").string();
     },
     0, "none yet", [] { EXPECT_TRUE(fs::is_empty(Temp("scores-folder"))); }},
    {"SaveWithANegativeLevel", [] { return GameSave("level.db", "INSERT INTO kv VALUES('Level', -7);"); },
     0, "store: 'Level' holds -7, outside its range 1 to 1000000; playing with 1",
     [] { EXPECT_EQ(engine::Store::Open(Temp("level.db")).GetInt("Level"), -7) << "kept"; }},
    {"SaveWithGoldPast32Bits",
     [] { return GameSave("gold.db", "INSERT INTO kv VALUES('Gold', 2147483648);"); }, 0,
     "store: 'Gold' holds 2147483648, outside its range 0 to 2147483647; playing with 2147483647"},
    {"SettingsFifoBesideTheSave",
     [] {
       const fs::path folder = Folder("fifo-store");
       // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
       // does here. A run that opened it like a plain file would hang instead of failing.
       mkfifo((folder / "services.conf").c_str(), 0600);
       return "--headless --frames 2 --store " + (folder / "save.db").string() + " --scene " +
              std::string(DASHPILE_SOURCE_DIR) + "/assets/scenes/sample.json";
     },
     0, "services.conf' is not a regular file; skipped"},
    {"StoreLogLineWithControlBytes",
     [] {
       // The folder has to exist before Write is called, because an ofstream creates files but no
       // directories.
       const fs::path folder = Folder("escape-store");
       return "--headless --frames 2 --store '" + Write("escape-store/\x1b[31mred", "text\n") +
              "' --scene " + std::string(DASHPILE_SOURCE_DIR) + "/assets/scenes/sample.json";
     },
     0, "escape-store/\\x1b[31mred' is not a save"},
    // --- command-line values with control bytes or of 10 KB: quoted, cut, one line ---
    {"AdsModeWithAnEscape", [] { return Cli("--ads '\x1b[31m'"); }, 2,
     "--ads: expected one of fill, nofill, offline, slow, got '\\x1b[31m'"},
    {"ServicesModeWithAnEscape", [] { return Cli("--services '\x1b[2J'"); }, 2,
     "--services: expected one of online, offline, got '\\x1b[2J'"},
    {"AudioWithAnEscape", [] { return Cli("--audio '\x07'"); }, 2,
     "--audio: expected one of device, none, got '\\x07'"},
    {"SceneThatIsNotThere", [] { return Cli("--scene '\x1b]0;title\x07'"); }, 2,
     "--scene: expected an existing file, got '\\x1b]0;title\\x07'"},
    {"InputThatIsNotThere", [] { return Cli("--input 'gone\x1b'"); }, 2,
     "--input: expected an existing file, got 'gone\\x1b'"},
    {"UnknownOptionWithAnEscape", [] { return Cli("'--x\x1b[31m'"); }, 2, "--x\\x1b[31m"},
    {"SetWithAnEscape", [] { return Cli("--set '\x1b.x=1'"); }, 1,
     "there is no component type '\\x1b'"},
    {"TenKilobyteAdsMode", [] { return Cli("--ads " + std::string(10000, 'x')); }, 2,
     "got 'xxxxxxxx"},
    {"TenKilobyteScene", [] { return Cli("--scene " + std::string(10000, 'x')); }, 2,
     "'... (10000 bytes)"},
    // --- scene values out of their natural range, and --set JSON with a key twice ---
    {"NegativeLevelLength",
     [] { return Cli("--set 'StageManager.levelLength={\"x\":-300,\"y\":300}'"); },
     1, "field 'levelLength': must be greater than 0 and at most 1e+06, found -300"},
    {"ContinueThatPays",
     [] { return Cli("--set StageManager.saveMeNeedCoin=-200"); }, 1,
     "field 'saveMeNeedCoin': must be from -1 to 1e+06, found -200"},
    {"StretchPastTheRoad",
     [] { return Cli("--set 'StageManager.courseDistEasy={\"x\":1e38,\"y\":1e38}'"); },
     1, "field 'courseDistEasy': must be greater than 0 and at most 1e+06, found 1e+38"},
    {"SetWithAKeyTwice",
     [] { return Cli("--set 'StageManager.levelLength={\"x\":300,\"x\":900,\"y\":300}'"); }, 1,
     "the key 'x' appears twice in one object"},
    // --- scene files naming other files ---
    {"IncludeWithAFiveKilobyteName",
     [] {
       // The raw string stops inside the JSON quotes, 5000 letters are added, and the second one
       // closes the name. The message is the one for a missing include; the line limit in the test
       // also requires the long name to be cut.
       return Scene(R"({"name": "Car", "children": [{"include": ")" + std::string(5000, 'n') +
                    R"(.json", "name": "Rider"}]})");
     },
     1, "object 'Car/Rider': field 'include': cannot open the included file"},
    {"IncludeOfASystemFile",
     [] {
       // Surplus '..' steps stop at the root, so the path reaches /etc from a scene folder that is
       // not too deep. The expected message is about where the file lies, not about whether it can
       // be opened.
       return Scene(R"({"name": "Car", "children": [{"include": "../../../../../../../../etc/hostname",
                        "name": "Rider"}]})");
     },
     1, "lies outside the scene's folder and the assets folder"},
    {"StoreWithABadRow",
     [] {
       // SQLite accepts 'lots' in an INTEGER column, because it converts only text that looks like
       // a number and keeps the rest as text. The bad row stands between two good ones, so the
       // case shows that loading carries on past it.
       return Save("badrow.db", kStoreTable +
                                    "INSERT INTO kv VALUES('level', 4);"
                                    "INSERT INTO kv VALUES('gold', 'lots');"
                                    "INSERT INTO kv VALUES('owned.car.3', 1);"
                                    "PRAGMA user_version = 1;");
     },
     0, "badrow.db': skipped the value of key 'gold', which is not an integer",
     [] {
       // Opened again after the run has ended, to see that the rows on both sides of the skipped
       // one survived.
       engine::Store kept = engine::Store::Open(Temp("badrow.db"));
       EXPECT_EQ(kept.GetInt("level"), 4);
       EXPECT_EQ(kept.GetInt("owned.car.3"), 1);
     }},
};

class BadInputEntersNowhere : public testing::TestWithParam<BadInput> {};

// Checks shared by the whole table: a new case needs only a row, and its output must keep to the
// line length and printable bytes in full, not just in the expected message.
TEST_P(BadInputEntersNowhere, ItGetsTheExitCodeAndOneShortClearLine) {
  const BadInput& c = GetParam();
  // `args` is called here, just before the run, so the case's files and saved bytes are fresh.
  Result r = RunDashpile(c.args());
  // The output shown on failure is cut to 2000 bytes, since a case that goes wrong could echo its
  // whole input, 5000000 bytes in ScriptHugeToken.
  EXPECT_EQ(r.exitCode, c.exitCode) << r.output.substr(0, 2000);
  EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output.substr(0, 2000);
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    // The limit counts bytes after escaping, where one ESC byte takes four: \x1b.
    EXPECT_LT(line.size(), 400u) << "outside text must be cut short: " << line.substr(0, 400);
    // Allowed are the bytes from space to '~'; getline has already removed the newline, and a tab
    // fails too. The assertion leaves the test at the first bad byte, so one broken line does not
    // give hundreds of failures, but `nothingLost` is then not reached.
    for (unsigned char ch : line)
      ASSERT_TRUE(ch >= 0x20 && ch < 0x7f) << "unprintable byte " << int(ch) << " in " << line;
  }
  // Runs after the executable has exited, so it sees the files as the run left them.
  c.nothingLost();
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Table, BadInputEntersNowhere, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
