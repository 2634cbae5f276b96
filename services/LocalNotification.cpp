/*
 * Keeps reminders queued on the device only while the app is out of focus. Start() settles the
 * list, registers the channel and cancels leftovers. After that each focus change cancels
 * everything, and a loss of focus sends the whole list again, timed from that moment. A random
 * ladder is drawn once at start and reused for each absence.
 */
#include "services/LocalNotification.h"

#include <chrono>

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/services/Notifications.h"
#include "engine/services/ServiceHub.h"

namespace game {

namespace {

engine::Notifications& Service(engine::World& world) {
  return engine::ServicesOf(world).Notices();
}

}  // namespace

void LocalNotification::Fields(engine::FieldList<LocalNotification>& f) {
  f.Add("notifications", &LocalNotification::notifications)
      .Add("useRandomTime", &LocalNotification::useRandomTime)
      .Add("randomTimeInterval", &LocalNotification::randomTimeInterval)
      .Add("randomTimeMax", &LocalNotification::randomTimeMax);
  f.Method("RemoveNotify", &LocalNotification::RemoveNotify);
}

void LocalNotification::Start() {
  if (useRandomTime) BuildRandomLadder();
  RegisterChannel();
  RemoveNotify();
}

void LocalNotification::BuildRandomLadder() {
  std::vector<LocalNotice*> templates;
  // Empty references are dropped here, so the draw below can't land on one.
  for (auto& notice : notifications)
    if (notice) templates.push_back(notice.Get());
  // Guards the division and the draw below: an interval of 0 would divide by zero, and an empty
  // list has nothing to pick.
  if (templates.empty() || randomTimeInterval <= 0) {
    engine::LogLine("notifications: no reminder ladder (",
                    templates.empty() ? "no notice templates" : "interval of 0 hours",
                    "); nothing will be scheduled");
    notifications.clear();
    return;
  }
  // With the defaults, 120 / 12 gives 10 steps, due after 12, 24, ... 120 hours. The division
  // drops a remainder: an interval of 50 gives 2 steps, at 50 and 100.
  const int steps = randomTimeMax / randomTimeInterval;
  std::vector<engine::Ref<LocalNotice>> ladder;
  for (int i = 0; i < steps; ++i) {
    LocalNotice* pick = templates[GetRandom().Range(0, static_cast<int>(templates.size()))];
    // Each step needs its own copy, because one template can be drawn several times and its hours
    // differ at each step.
    engine::Object* copy = GetWorld().Instantiate(pick->Owner(), &Owner());
    LocalNotice* step = copy->GetComponent<LocalNotice>();
    step->hours = (i + 1) * randomTimeInterval;
    ladder.push_back(step);
  }
  notifications = std::move(ladder);
}

void LocalNotification::RegisterChannel() {
  engine::NotificationChannel channel;
  channel.id = kChannelId;
  channel.name = "QuenloTX";
  channel.description = "Generic notifications";
  channel.importance = 3;
  channel.canBypassDnd = false;
  channel.canShowBadge = false;
  channel.enableLights = false;
  channel.enableVibration = false;
  channel.vibrationPattern = {};
  channel.lockScreenVisibility = 0;
  Service(GetWorld()).RegisterChannel(channel);
}

void LocalNotification::RemoveNotify() {
  Service(GetWorld()).CancelAll();
}

void LocalNotification::OnApplicationFocus(bool focused) {
  // Cancelling also comes before scheduling, so two losses of focus in a row don't queue the list
  // twice.
  RemoveNotify();
  if (!focused) ScheduleAll();
}

void LocalNotification::ScheduleAll() {
  engine::ServiceHub& hub = engine::ServicesOf(GetWorld());
  // Read once for the whole list, so the gaps between notices stay exact.
  const engine::WallClockTime now = hub.WallNow();
  for (auto it = notifications.rbegin(); it != notifications.rend(); ++it) {
    const LocalNotice* notice = it->Get();
    if (!notice) continue;
    // The three parts add up: 1 hour and 30 minutes is due 90 minutes after `now`.
    const auto delay = std::chrono::hours(notice->hours) + std::chrono::minutes(notice->minutes) +
                       std::chrono::seconds(notice->seconds);
    hub.Notices().Send(notice->title, notice->text, now + delay, kChannelId);
  }
}

DASHPILE_COMPONENT(LocalNotification)

}  // namespace game
