#pragma once
// A world with desktop services made for a test (in memory, a known SDK key), a finger that
// presses and releases between frames, and ways to run frames for a span of real time; one
// whose events go to a file of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/ServiceHub.h"
#include "tests/support/TempDir.h"

namespace servicestest {

constexpr const char* kSdkKey = "sk-test-7f3a9c1e";
constexpr float kFrame = 1.0f / 20;

// Feeds one change of the input at the start of the next frame.
struct Finger : engine::InputSource {
  std::function<void(engine::Input&)> next;
  void Feed(long, engine::Input& in) override {
    if (next) std::exchange(next, nullptr)(in);
  }
};

struct ServicesWorld {
  engine::World world;
  Finger finger;

  explicit ServicesWorld(engine::AdFill fill = engine::AdFill::Fill, bool offline = false) {
    engine::ServiceSettings settings;
    settings.ads.sdkKey = kSdkKey;
    settings.adFill = fill;
    settings.offline = offline;
    engine::ConfigureServices(world, settings);
    world.SetInputSource(&finger);
  }
  ~ServicesWorld() { world.SetInputSource(nullptr); }

  engine::ServiceHub& Hub() { return engine::ServicesOf(world); }
  engine::LocalAdNetwork& Network() { return dynamic_cast<engine::LocalAdNetwork&>(Hub().Ads()); }
  void Frame() { world.Frame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Runs frames until `seconds` of real time have passed.
  void Run(double seconds) {
    const double end = world.GetTime().realtimeSinceStartup + seconds - 1e-6;
    while (world.GetTime().realtimeSinceStartup < end) Frame();
  }
  // Runs frames until `done` holds, at most `seconds` of real time; false if it never did.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    const double end = world.GetTime().realtimeSinceStartup + seconds;
    while (!done()) {
      if (world.GetTime().realtimeSinceStartup > end) return false;
      Frame();
    }
    return true;
  }
  // A press and release at `at`, one frame each.
  void Tap(engine::Vec2 at) {
    finger.next = [at](engine::Input& in) { in.PressPointer(at); };
    Frame();
    finger.next = [](engine::Input& in) { in.ReleasePointer(); };
    Frame();
  }
  engine::Vec2 Screen() {
    return {static_cast<float>(world.GetInput().ScreenWidth()),
            static_cast<float>(world.GetInput().ScreenHeight())};
  }
  void TapClose() { Tap(engine::LocalAdNetwork::CloseButtonRect(Screen()).Center()); }
};

// A world whose analytics and social events go to a fresh file.
struct EventWorld : ServicesWorld {
  std::filesystem::path file;
  explicit EventWorld(const std::string& name, bool offline = false) {
    file = testsupport::TempDir() / name;
    std::filesystem::remove(file);
    engine::ServiceSettings settings;
    settings.ads.sdkKey = kSdkKey;
    settings.eventLog = file;
    settings.offline = offline;
    engine::ConfigureServices(world, settings);
  }
  // The events written so far, each without its time.
  std::vector<nlohmann::json> Events() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      nlohmann::json e = nlohmann::json::parse(line);
      EXPECT_TRUE(e.contains("time"));
      e.erase("time");
      out.push_back(e);
    }
    return out;
  }
};

}  // namespace servicestest
