#pragma once
// The device's local notification service: channels, and notices scheduled for a local date
// and time. On the desktop (LocalNotifications) both are kept in the save store and a notice
// that falls due while the game is in the background is shown on the desktop.
#include <chrono>
#include <string>
#include <vector>

namespace engine {

using WallClock = std::chrono::system_clock;

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  std::vector<long> vibrationPattern;
  int lockScreenVisibility = 0;
};

struct ScheduledNotice {
  int id = 0;
  std::string channel;
  std::string title;
  std::string text;
  WallClock::time_point fireTime;
};

class Notifications {
 public:
  virtual ~Notifications() = default;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual void CancelAll() = 0;
  // Schedules a notice; returns its identifier, or -1 when it could not be scheduled.
  virtual int Send(const std::string& title, const std::string& text,
                   WallClock::time_point fireTime, const std::string& channel) = 0;
  // What is scheduled now, soonest first.
  virtual std::vector<ScheduledNotice> Scheduled() = 0;
};

}  // namespace engine
