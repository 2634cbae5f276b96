// A rewarded video in a real window: the services sandbox on a private X server, its video
// button and then the ad's close button clicked with xdotool once the video has run to its
// end, and the gift paid.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/XvfbServer.h"
#include "engine/platform/Window.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/ServiceHub.h"
#include "game/demo/AdDemo.h"

namespace {

constexpr int kWidth = 270, kHeight = 480;

TEST(AdWindow, ARewardedVideoWatchedToTheEndInAWindowPaysTheGift) {
  platformtest::XvfbServer server;
  std::string error;
  if (!server.Start(error)) GTEST_SKIP() << "no X server for the window: " << error;
  auto window = engine::Window::Open(kWidth, kHeight, "dashpile ads");
  ASSERT_NE(window, nullptr);
  engine::World world;
  engine::ServiceSettings settings;
  settings.ads.sdkKey = "window-test-key";
  engine::ConfigureServices(world, settings);
  world.LoadSceneFile(std::string(DASHPILE_SOURCE_DIR) + "/assets/scenes/services.json");
  world.SetInputSource(window.get());
  auto pump = [&](double seconds) {
    for (double t = 0; t < seconds && !window->QuitRequested(); t += 1 / 60.0) {
      world.Frame(1 / 60.0f);
      window->GetRenderer().Draw(world);
      window->Present();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  // x, y from the window's top left.
  auto click = [&](engine::Vec2 at) {
    return platformtest::Run("xdotool mousemove --window " + std::to_string(window->NativeId()) +
                             " " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y)) +
                             " click 1");
  };
  auto* demo = world.FindFirst<game::AdDemo>();
  ASSERT_NE(demo, nullptr);
  pump(2);  // initialised and loaded
  ASSERT_EQ(click({kWidth / 2.0f, kHeight / 2.0f}), 0) << "xdotool failed";
  pump(0.5);
  auto& ads = engine::ServicesOf(world).Ads();
  ASSERT_EQ(ads.Showing(), engine::AdShowing::Rewarded);
  pump(engine::LocalAdNetwork::kRewardedSeconds + 0.5);
  EXPECT_EQ(demo->paid, 1);
  const engine::UiRect close = engine::LocalAdNetwork::CloseButtonRect({kWidth, kHeight});
  ASSERT_EQ(click({close.Center().x, kHeight - close.Center().y}), 0);
  pump(0.5);
  EXPECT_EQ(ads.Showing(), engine::AdShowing::None);
  EXPECT_EQ(demo->paid, 1);
  EXPECT_EQ(world.GetTime().timeScale, 1);
  world.SetInputSource(nullptr);
}

}  // namespace
