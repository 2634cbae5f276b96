#pragma once
// The world's platform services and the one place their callbacks come from. Every service
// hands its results back through Post(): they run at the next frame start on or after their
// due real time, before any game code of that frame and never inside the call that asked,
// so the game only ever sees them between its own calls.
//
// The desktop services are made from the ServiceSettings given to Configure() (the app does
// this before the scene loads); tests put their own in with the Set... calls. Full-screen
// panels (an ad, the review dialog) take the pointer while they are open and are drawn over
// the whole UI.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DeviceClock.h"
#include "engine/core/World.h"
#include "engine/services/ServiceSettings.h"
#include "engine/ui/UiRect.h"

namespace engine {

using WallClockTime = std::chrono::system_clock::time_point;

class AdMediation;
class Leaderboard;
class Notifications;
class Analytics;
class Social;
class InAppReview;
class EventLog;
class UiOverlay;

// A button of a service's full-screen panel: its name, where it is on the screen (pixels,
// origin bottom left) and whether a tap on it does anything now.
struct PanelButton {
  std::string name;
  UiRect rect;
  bool interactable = true;
};

// A service's share of each frame: the pointer while its panel covers the screen, and what
// it draws over the UI.
class ServiceFrameHook {
 public:
  virtual ~ServiceFrameHook() = default;
  virtual void Tick(Input& input, double now) {}
  virtual void Draw(UiOverlay& overlay) {}
  // True while a full-screen panel of this service is open.
  virtual bool Covering() const { return false; }
  // The buttons of the open panel on a screen of `screen` pixels (none while it is closed).
  virtual std::vector<PanelButton> Buttons(Vec2 screen) const { return {}; }
};

class ServiceHub : public WorldSystem {
 public:
  explicit ServiceHub(World& world);
  ~ServiceHub() override;

  void FrameStart() override;

  // Runs `fn` at the first frame start that is at least `delay` real seconds from now, and
  // never before the next frame start.
  void Post(double delay, std::function<void()> fn);
  // Real seconds since the world began (what Post counts in).
  double Now() const;
  // The device's date and time (replaceable in tests).
  WallClockTime WallNow() const { return wallClock_(); }
  void SetWallClock(std::function<WallClockTime()> clock) { wallClock_ = std::move(clock); }
  size_t PendingCount() const { return pending_.size(); }
  World& GetWorld() { return world_; }

  // Replaces every service with the desktop one made for `settings`.
  void Configure(const ServiceSettings& settings);
  const ServiceSettings& Settings() const { return settings_; }

  AdMediation& Ads() { return *ads_; }
  Leaderboard& Scores() { return *leaderboard_; }
  Notifications& Notices() { return *notifications_; }
  Analytics& GetAnalytics() { return *analytics_; }
  Social& GetSocial() { return *social_; }
  InAppReview& Review() { return *review_; }
  // Where analytics and social events are written (also without a file).
  EventLog& Events() { return *events_; }

  // Before the first use of the service replaced: what the old one posted is not withdrawn.
  void SetAds(std::unique_ptr<AdMediation> ads);
  void SetLeaderboard(std::unique_ptr<Leaderboard> leaderboard);
  void SetNotifications(std::unique_ptr<Notifications> notifications);
  void SetAnalytics(std::unique_ptr<Analytics> analytics);
  void SetSocial(std::unique_ptr<Social> social);
  void SetReview(std::unique_ptr<InAppReview> review);

  // A service opened or closed a panel: the UI under it takes no presses meanwhile, and the
  // press that was held when it opened (or that closes it) stays away from the game.
  void CoverChanged();
  // A service has something to draw (a panel, a banner): from now on the hub draws the
  // services over the UI every frame.
  void DrawOnScreen();
  // While a panel covers the screen, the buttons of the topmost one (the last drawn): all that
  // a tap can reach then. Nothing while no panel is open.
  std::optional<std::vector<PanelButton>> CoveringButtons(Vec2 screen) const;

 private:
  struct Pending {
    double due;
    long order;
    long frameStart;  // frame starts that had begun when it was posted
    std::function<void()> fn;
  };
  void DrawPanels(UiOverlay& overlay);
  void FindHooks();
  void RunDue();

  World& world_;
  ServiceSettings settings_;
  std::unique_ptr<EventLog> events_;
  std::unique_ptr<AdMediation> ads_;
  std::unique_ptr<Leaderboard> leaderboard_;
  std::unique_ptr<Notifications> notifications_;
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<Social> social_;
  std::unique_ptr<InAppReview> review_;
  std::vector<ServiceFrameHook*> hooks_;  // the services that take part in frames
  std::vector<Pending> pending_;
  long posted_ = 0;
  long frameStarts_ = 0;
  bool drawing_ = false;
  // The engine's clock, so that a set or advanced clock (--clock, the input script) holds here
  // too.
  std::function<WallClockTime()> wallClock_ = [this] { return DeviceClockOf(world_).Now(); };
};

ServiceHub& ServicesOf(World& world);
// Makes the desktop services of `settings` for `world`.
void ConfigureServices(World& world, const ServiceSettings& settings);

}  // namespace engine
