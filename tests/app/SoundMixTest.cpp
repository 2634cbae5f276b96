// The game's mix never clips: a 90 s autopilot run of the game scene, crashes, bounces, coins
// and result jingles included, recorded to a WAV file and measured with SoX.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "tests/app/AppRun.h"

namespace {

// `sox FILE -n stats` and its report (on stderr), or "" when SoX did not run.
std::string SoxStats(const std::filesystem::path& wav) {
  const std::string cmd = "sox '" + wav.string() + "' -n stats 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  if (!pipe) return "";
  std::string out;
  std::array<char, 512> buf{};
  while (fgets(buf.data(), int(buf.size()), pipe.get())) out += buf.data();
  return out;
}

double Stat(const std::string& report, const std::string& name) {
  std::smatch m;
  const std::regex line(name + R"(\s+(-?[0-9.]+))");
  return std::regex_search(report, m, line) ? std::stod(m[1]) : NAN;
}

TEST(SoundMix, NinetySecondsOfPlayNeverReachFullScale) {
  const auto wav = apptest::Temp("mix.wav"), store = apptest::Temp("mix.db");
  std::filesystem::remove(store);
  const apptest::Result r = apptest::RunDashpile(
      "--headless --autopilot --frames 5400 --ads nofill --audio-wav " + wav.string() +
      " --store " + store.string() + " --analytics " + apptest::Temp("mix.events").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string report = SoxStats(wav);
  ASSERT_NE(report.find("Max level"), std::string::npos)
      << "SoX (scripts/install-deps installs it) did not measure the file:\n" << report;
  EXPECT_NEAR(Stat(report, "Length s"), 90, 0.01);
  // Full scale is 1 (a sample at +-32767); anything that reaches it was cut off there.
  const double peak = std::max(Stat(report, "Max level"), -Stat(report, "Min level"));
  EXPECT_LT(peak, 0.9999) << report;
  // And the run was not silent: the engine and the music sound throughout.
  EXPECT_GT(Stat(report, "RMS lev dB"), -30) << report;
}

}  // namespace
