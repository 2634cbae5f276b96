#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace app {

namespace {

// "120:out/frame120.png"
bool ParseScreenshot(const std::string& text, Screenshot& out) {
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  try {
    size_t used = 0;
    long frame = std::stol(text.substr(0, colon), &used);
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
    return usedW == x && usedH == text.size() - x - 1 && w >= 16 && h >= 16 && w <= 8192 &&
           h <= 8192;
  } catch (...) {
    return false;
  }
}

}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
  Options o;
  CLI::App cli{"dashpile: an arcade driving game. Without --headless it opens a window."};
  std::vector<std::string> shots;
  std::string size;
  cli.add_flag("--headless", o.headless, "Run without a window, with a fixed frame time");
  cli.add_option("--scene", o.scene, "Scene file to run (default: the game scene)")
      ->check(CLI::ExistingFile);
  cli.add_option("--frames", o.frames, "Headless: number of frames to run (default 600)")
      ->check(CLI::Range(1L, 100000000L));
  cli.add_option("--frame-time", o.frameTime, "Headless: seconds per frame (default 1/60)")
      ->check(CLI::Range(0.0001f, 1.0f));
  cli.add_option("--input", o.input, "Input script: one event per line (see README)")
      ->check(CLI::ExistingFile);
  cli.add_option("--trace", o.trace, "Write a JSON line per sampled frame to this file");
  cli.add_option("--trace-every", o.traceEvery, "Sample every K-th frame (default 1)")
      ->check(CLI::Range(1L, 1000000L));
  cli.add_option("--seed", o.seed, "Seed of the game's random generator (default 0)");
  cli.add_option("--store", o.store, "Save store file (default: the XDG data folder)");
  cli.add_option("--screenshot-at", shots, "FRAME:FILE, save a PNG after that frame; repeatable");
  cli.add_option("--size", size, "Screen size WxH in pixels (default 540x960)");
  cli.add_option("--audio", o.audio, "Sound output: device or none")
      ->check(CLI::IsMember({"device", "none"}));
  cli.add_option("--audio-wav", o.audioWav, "Write the game's sound to this WAV file");
  cli.add_option("--ads", o.ads, "Local ad network: fill, nofill, offline or slow (default fill)")
      ->check(CLI::IsMember({"fill", "nofill", "offline", "slow"}));
  cli.add_option("--services", o.services,
                 "online, or offline: every platform service unavailable (default online)")
      ->check(CLI::IsMember({"online", "offline"}));
  cli.add_option("--analytics", o.analytics,
                 "Append analytics and social events to this file (default: beside the store)");
  cli.add_flag("--scores", o.scores, "Print the best scores of the local leaderboard and exit");
  try {
    cli.parse(argc, argv);
    for (auto& s : shots) {
      Screenshot shot;
      if (!ParseScreenshot(s, shot))
        throw CLI::ValidationError("--screenshot-at", "expected FRAME:FILE, got '" + s + "'");
      o.screenshots.push_back(shot);
    }
    if (!size.empty() && !ParseSize(size, o.width, o.height))
      throw CLI::ValidationError("--size", "expected WxH (16..8192), got '" + size + "'");
    if (!o.audioWav.empty() && o.audio == "device")
      throw CLI::ValidationError("--audio-wav", "cannot be combined with --audio device");
  } catch (const CLI::ParseError& e) {
    // Prints the help text (exit 0) or what was wrong (exit 2).
    exitCode = cli.exit(e) == 0 ? 0 : 2;
    return std::nullopt;
  }
  exitCode = 0;
  return o;
}

}  // namespace app
