#pragma once
// Reminders while the game is away: when the app loses the focus every notice is scheduled
// on the device's notification service (channel "QuenloTX"), and when it comes back, or
// starts, every pending one is cancelled. In random mode the list is replaced at start by a
// ladder, one notice every `randomTimeInterval` hours up to `randomTimeMax`, each with the
// words of a template drawn at random. A ladder that cannot be built (no templates, or no
// interval) schedules nothing, and says so once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Ref.h"
#include "services/LocalNotice.h"

namespace game {

class LocalNotification : public engine::Component {
 public:
  static constexpr const char* kChannelId = "QuenloTX";

  std::vector<engine::Ref<LocalNotice>> notifications;
  bool useRandomTime = false;
  int randomTimeInterval = 12;  // hours between two steps of the ladder
  int randomTimeMax = 120;      // hours the ladder covers

  void Start() override;
  void OnApplicationFocus(bool focused) override;
  void RemoveNotify();
  void IsDone() {}
  void iOSNotify() {}

  static void Fields(engine::FieldList<LocalNotification>& f);

 private:
  void BuildRandomLadder();
  void RegisterChannel();
  void ScheduleAll();
};

}  // namespace game
