#pragma once
// Gold for time away. The time of leaving is recorded whenever the game loses the focus or
// ends; when it comes back (regains the focus, or is started again) after at least 20 units of
// its time stamp (20 minutes by default), a panel offers a fixed reward: the doubled amount as
// the headline with a button that takes it, and a second button, shown once the component
// has run for 2 seconds, that takes the plain amount.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class Shop;
class TimeStamp;

class OfflineGold : public engine::Component {
 public:
  engine::Ref<TimeStamp> timeStamp;
  int currentTimeStampUnit = 0;   // the current stamp in units, from the last check
  int recordedTimeStampUnit = 0;  // the recorded stamp in units, from the last check
  int earnGold = 0;               // the plain reward
  engine::Ref<engine::Object> offlineUI;
  engine::Ref<engine::Text> goldText;  // the headline: twice the reward
  engine::Ref<Shop> shop;
  engine::Ref<engine::Text> goldOriginalText;  // the plain amount, scene data
  engine::Ref<engine::Object> originalGoldButton;

  // Units of time stamp away that earn the reward.
  static constexpr int kAwayUnits = 20;
  // Seconds after the component starts before the plain-amount button shows.
  static constexpr float kPlainButtonDelay = 2;

  void CheckEarnGold();
  void Gain2XGold();
  void GainOriginalGold();
  // An offer is open and not yet taken.
  bool OfferOpen() const { return offerOpen; }

  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

  static void Fields(engine::FieldList<OfflineGold>& f);

 private:
  void Record();
  void Take(std::int64_t gold);

  float time = 0;  // seconds since the component started
  bool offerOpen = false;
};

}  // namespace game
