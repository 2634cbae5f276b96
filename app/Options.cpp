/*
 * Turns the command line into an Options value, or into a message and an exit code. Checking takes
 * two passes: validators test the raw text of single values while CLI11 parses, then the code
 * after the parse takes apart what was collected as plain text (screenshots, field settings, the
 * size) and tests rules that span several options. Both passes report failure as a
 * CLI::ParseError, so one handler prints the message and sets the exit code.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <sstream>

#include "engine/core/DeviceClock.h"
#include "engine/core/Quote.h"

namespace app {

namespace {

using engine::Quote;

// Checks the text of a value before CLI11 converts it, so that every refusal says what a good
// value looks like ("--frames abc" is not a number, not a number "out of range").
CLI::Validator WholeNumber(long lo, long hi) {
  // CLI11 takes an empty string from a validator as acceptance and a non-empty one as the refusal
  // to show; the other validators here rely on this too.
  return CLI::Validator(
      [lo, hi](std::string& text) -> std::string {
        size_t used = 0;
        long v = 0;
        try {
          v = std::stol(text, &used);
        } catch (...) {
          // Text that is no number and a number too big for a long both throw; a count of zero
          // sends them to the same refusal below.
          used = 0;
        }
        // Conversion stops at the first character it cannot use: "12abc" gives v = 12 with used =
        // 2 against a size of 5, so it is refused. Both limits are themselves allowed.
        if (used == 0 || used != text.size() || v < lo || v > hi)
          return "expected a whole number from " + std::to_string(lo) + " to " +
                 std::to_string(hi) + ", got " + Quote(text);
        return {};
      },
      "INT from " + std::to_string(lo) + " to " + std::to_string(hi));
}

CLI::Validator FiniteNumber(double lo, double hi, std::string example) {
  return CLI::Validator(
      [lo, hi, example](std::string& text) -> std::string {
        size_t used = 0;
        double v = 0;
        try {
          v = std::stod(text, &used);
        } catch (...) {
          used = 0;
        }
        // std::stod accepts "nan" and "inf". A NaN compares false with both limits, so without the
        // isfinite test it would pass as being in range.
        if (used == 0 || used != text.size() || !std::isfinite(v) || v < lo || v > hi) {
          std::ostringstream out;
          out << "expected a number from " << lo << " to " << hi << " (like " << example
              << "), got " << Quote(text);
          return out.str();
        }
        return {};
      },
      "NUMBER");
}

CLI::Validator ExistingFile() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::error_code ec;
        // The error_code overload does not throw: a path that cannot be examined counts as not
        // existing, and a folder is refused as well.
        if (std::filesystem::is_regular_file(text, ec)) return {};
        return "expected an existing file, got " + Quote(text);
      },
      "FILE");
}

CLI::Validator OneOf(std::vector<std::string> names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  // The lambda keeps its own copies of the names and the joined list, because the validator is
  // used after this function has returned.
  return CLI::Validator(
      [names, list](std::string& text) -> std::string {
        for (const std::string& name : names)
          if (text == name) return {};
        return "expected one of " + list + ", got " + Quote(text);
      },
      list);
}

CLI::Validator FilePath() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // An empty store path in Options means the default location, so an empty --store value
        // must be refused or it would silently open the player's usual save.
        return text.empty() ? "expected a file path, got an empty one" : "";
      },
      "FILE");
}

// "120:out/frame120.png"
bool ParseScreenshot(const std::string& text, Screenshot& out) {
  // The first colon splits the text, so the path may hold more of them: "120:a:b.png" is frame 120
  // and path "a:b.png".
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  try {
    size_t used = 0;
    long frame = std::stol(text.substr(0, colon), &used);
    // The digits must reach right up to the colon, which refuses "12x:shot.png". `out` is written
    // only on success.
    if (used != colon || frame < 0) return false;
    out = {frame, text.substr(colon + 1)};
    return true;
  } catch (...) {
    return false;
  }
}

// "540x960"
bool ParseSize(const std::string& text, int& w, int& h) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  try {
    size_t usedW = 0, usedH = 0;
    w = std::stoi(text.substr(0, x), &usedW);
    h = std::stoi(text.substr(x + 1), &usedH);
    // For "540x960", x is 3, usedW is 3 and usedH is 7 - 3 - 1 = 3, so both halves were read
    // whole. w and h are already overwritten when this yields false, so a caller must then discard
    // them.
    return usedW == x && usedH == text.size() - x - 1 && w >= 16 && h >= 16 && w <= 8192 &&
           h <= 8192;
  } catch (...) {
    return false;
  }
}

}  // namespace

std::optional<FieldSetting> ParseFieldSetting(const std::string& text, std::string& error) {
  // Both searches take the first match, so the value may contain dots and equals signs. In
  // "StageManager.levelLength={...}" dot is 12 and eq is 24, giving a field of 24 - 12 - 1 = 11
  // characters. A dot found only in the value, as in "A=1.5", fails the dot + 1 >= eq test.
  const size_t eq = text.find('=');
  const size_t dot = text.find('.');
  if (eq == std::string::npos || dot == std::string::npos || dot == 0 || dot + 1 >= eq ||
      eq + 1 > text.size()) {
    error = "expected TYPE.FIELD=VALUE, got " + Quote(text);
    return std::nullopt;
  }
  // Only the shape is checked here; the session checks the type, field and JSON later, and uses
  // the origin text to say which --set was at fault.
  FieldSetting s{text.substr(0, dot), text.substr(dot + 1, eq - dot - 1), text.substr(eq + 1),
                 "--set " + Quote(text)};
  if (s.valueText.empty()) {
    error = "no value in " + Quote(text);
    return std::nullopt;
  }
  return s;
}

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
  Options o;
  CLI::App cli{"dashpile: an arcade driving game. Without --headless it opens a window."};
  // These are collected as text and converted after the parse. The other options write straight
  // into `o`, so an option not given leaves the default from Options in place.
  std::vector<std::string> shots;
  std::string size;
  cli.add_flag("--headless", o.headless, "Run without a window, with a fixed frame time");
  cli.add_option("--scene", o.scene, "Scene file to run (default: the game scene)")
      ->check(ExistingFile());
  cli.add_option("--frames", o.frames, "Headless: number of frames to run (default 600)")
      ->check(WholeNumber(1, 100000000));
  cli.add_option("--frame-time", o.frameTime, "Headless: seconds per frame (default 1/60)")
      ->check(FiniteNumber(0.0001, 1, "0.0166667"));
  cli.add_option("--input", o.input, "Input script: one event per line (see README)")
      ->check(ExistingFile());
  cli.add_option("--trace", o.trace, "Write a JSON line per sampled frame to this file");
  cli.add_option("--trace-every", o.traceEvery, "Sample every K-th frame (default 1)")
      ->check(WholeNumber(1, 1000000));
  cli.add_option("--seed", o.seed, "Seed of the game's random generator (default 0)")
      ->check(WholeNumber(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  cli.add_option("--store", o.store, "Save store file (default: the XDG data folder)")
      ->check(FilePath());
  cli.add_option("--screenshot-at", shots, "FRAME:FILE, save a PNG after that frame; repeatable");
  cli.add_option("--size", size, "Screen size WxH in pixels (default 540x960)");
  cli.add_option("--audio", o.audio, "Sound output: device or none")
      ->check(OneOf({"device", "none"}));
  cli.add_option("--audio-wav", o.audioWav, "Write the game's sound to this WAV file");
  cli.add_flag("--autopilot", o.autopilot,
               "Let the autopilot play: it holds the finger and steers around what is ahead");
  // The range starts at 1 because 0 in Options means that the stored level is kept.
  cli.add_option("--level", o.level, "Start at this level (written to the store as \"Level\")")
      ->check(WholeNumber(1, 100000));
  std::vector<std::string> sets;
  cli.add_option("--set", sets,
                 "TYPE.FIELD=VALUE: set a field of every component of that type in the scene "
                 "(VALUE as in scene files); repeatable");
  cli.add_option("--ads", o.ads, "Local ad network: fill, nofill, offline or slow (default fill)")
      ->check(OneOf({"fill", "nofill", "offline", "slow"}));
  cli.add_option("--services", o.services,
                 "online, or offline: every platform service unavailable (default online)")
      ->check(OneOf({"online", "offline"}));
  cli.add_option("--analytics", o.analytics,
                 "Append analytics and social events to this file (default: beside the store)");
  cli.add_option("--clock", o.clock,
                 "Set the device clock at start to EPOCH_SECONDS (since 1970, UTC); it then runs "
                 "on with the frames")
      ->check(WholeNumber(engine::DeviceClock::kMinSeconds, engine::DeviceClock::kMaxSeconds));
  cli.add_flag("--scores", o.scores, "Print the best scores of the local leaderboard and exit");
  try {
    cli.parse(argc, argv);
    // Frames count from 0, so a headless run of 600 frames ends with frame 599 and a picture at
    // 600 is refused. A windowed run has no last frame, so there the number is not limited.
    for (auto& s : shots) {
      Screenshot shot;
      if (!ParseScreenshot(s, shot))
        throw CLI::ValidationError("--screenshot-at",
                                   "expected FRAME:FILE, like 120:shot.png, got " + Quote(s));
      // A picture that would never be taken must not pass for one that was.
      if (o.headless && shot.frame >= o.frames)
        throw CLI::ValidationError(
            "--screenshot-at", "frame " + std::to_string(shot.frame) +
                                   " comes after the last frame (" + std::to_string(o.frames - 1) +
                                   ") of a run of --frames " + std::to_string(o.frames));
      o.screenshots.push_back(shot);
    }
    for (auto& text : sets) {
      std::string error;
      auto setting = ParseFieldSetting(text, error);
      if (!setting) throw CLI::ValidationError("--set", error);
      o.settings.push_back(*setting);
    }
    if (!size.empty() && !ParseSize(size, o.width, o.height))
      throw CLI::ValidationError(
          "--size", "expected WxH from 16x16 to 8192x8192, like 540x960, got " + Quote(size));
    // Only an explicit "device" conflicts. With --audio left out or set to none, the session lets
    // the WAV file take precedence.
    if (!o.audioWav.empty() && o.audio == "device")
      throw CLI::ValidationError("--audio-wav", "cannot be combined with --audio device");
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help by throwing too, with exit code 0, so this must be told apart from real
    // errors before anything is printed as one.
    if (e.get_exit_code() == 0) {
      exitCode = cli.exit(e);  // the help text
      return std::nullopt;
    }
    // CLI11's own messages quote what they were given whole and raw ("The following argument
    // was not expected: ..."): the line is made safe here.
    std::cerr << engine::OneLine(e.what()) << "\nRun with --help for more information.\n";
    exitCode = 2;
    return std::nullopt;
  }
  exitCode = 0;
  return o;
}

}  // namespace app
