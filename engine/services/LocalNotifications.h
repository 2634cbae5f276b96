#pragma once
// The desktop's local notifications: channels and scheduled notices are rows of the save
// store's file ("notification_channels", "notifications"), so what was scheduled when the
// game lost the focus is still there when it comes back. While the game is in the background
// a notice that falls due is shown on the desktop (or, without a notification service, logged)
// and removed. With the services offline nothing can be scheduled.
#include <memory>

#include "engine/services/DesktopNotifier.h"
#include "engine/services/Notifications.h"
#include "engine/services/ServiceHub.h"
#include "engine/services/StoreTables.h"

namespace engine {

class LocalNotifications : public Notifications, public ServiceFrameHook {
 public:
  // How often the background check looks for due notices, in real seconds.
  static constexpr double kCheckSeconds = 1.0;

  LocalNotifications(ServiceHub& hub, bool offline);

  void RegisterChannel(const NotificationChannel& channel) override;
  void CancelAll() override;
  int Send(const std::string& title, const std::string& text, WallClock::time_point fireTime,
           const std::string& channel) override;
  std::vector<ScheduledNotice> Scheduled() override;

  void Tick(Input& input, double now) override;

  // Tests set the desktop's side.
  void SetNotifier(std::unique_ptr<DesktopNotifier> notifier) { notifier_ = std::move(notifier); }
  // Shows and removes every notice due by the clock; returns how many.
  int DeliverDue();

 private:
  StoreTables& Tables();
  bool HasChannel(const std::string& id);
  int Count();

  ServiceHub& hub_;
  bool offline_;
  std::unique_ptr<DesktopNotifier> notifier_ = std::make_unique<DesktopNotifier>();
  std::unique_ptr<StoreTables> tables_;
  double nextCheck_ = 0;
};

}  // namespace engine
