#pragma once
// What pays out a rewarded video. The ad manager's reward router finds the screen that pays a
// reward in the scene by these interfaces: the gift screen, the prize panel, the coin casino
// and the upgrade manager each implement theirs.
namespace game {

// The gift screen: a rewarded video opens the present box.
class GiftPayout {
 public:
  virtual ~GiftPayout() = default;
  virtual void WinNewCar() = 0;
};

// The prize panel: a rewarded video unlocks the stage-clear prize.
class PrizePayout {
 public:
  virtual ~PrizePayout() = default;
  virtual void SuccessUnlock() = 0;
};

// The coin casino: a rewarded video pays the bonus coins.
class CoinPayout {
 public:
  virtual ~CoinPayout() = default;
  virtual void EarnCoin() = 0;
};

// The upgrade manager: a rewarded video raises upgrade 0, 1 or 2.
class UpgradePayout {
 public:
  virtual ~UpgradePayout() = default;
  virtual void LevelUpWithAD(int index) = 0;
};

}  // namespace game
