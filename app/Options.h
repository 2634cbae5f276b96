#pragma once
// The command line of `dashpile`.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Screenshot {
  long frame;
  std::string path;
};

// --set TYPE.FIELD=VALUE: VALUE in the scene files' JSON form.
struct FieldSetting {
  std::string type, field, valueText, origin;
};

struct Options {
  bool headless = false;
  std::string scene;  // scene file; empty = the game scene
  long frames = 600;  // headless: frames to run
  float frameTime = 1.0f / 60.0f;
  std::string input;  // input script
  std::string trace;  // trace output file
  long traceEvery = 1;
  int seed = 0;
  std::string store;  // save store file; empty = the default location
  std::vector<Screenshot> screenshots;
  int width = 540, height = 960;
  std::string audio;  // "device", "none"; empty = device when windowed, none headless
  std::string audioWav;
  bool autopilot = false;
  int level = 0;  // 0: the level stored; otherwise written to the store before the scene loads
  std::vector<FieldSetting> settings;
  std::string ads = "fill";         // the local ad network: fill, nofill, offline, slow
  std::string services = "online";  // online, or offline: every platform service unavailable
  std::string analytics;            // event log file; empty = events.jsonl beside the store
  bool scores = false;              // print the best scores and exit
  long clock = -1;  // the device clock at start, seconds since 1970 (UTC); -1 = the system clock
};

// "StageManager.levelLength={...}" -> the setting, or nullopt after a message in `error`.
std::optional<FieldSetting> ParseFieldSetting(const std::string& text, std::string& error);

// Parses argv. Returns the options, or nullopt after printing help (exit code 0 in `exitCode`)
// or a clear message for a bad option or value (exit code 2).
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode);

}  // namespace app
