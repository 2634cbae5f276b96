#pragma once
// The result's last word after the dial's bonus: in the second between the bonus and the
// reload, the player's gold, as it will stand once banked, counts up from what it was with the
// plain payout to the multiplied one, in place of the dial's stop button.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class CoinCasino;

class BankedGold : public engine::Component {
 public:
  engine::Ref<CoinCasino> coinCasino;
  engine::Ref<engine::Object> shown;        // the gold line, hidden until the bonus is paid
  engine::Ref<engine::Text> amount;         // the counted gold
  engine::Ref<engine::Object> stopButton;   // gives its place to the gold line
  float countSeconds = 0.6f;                // the count's length (the reload comes after 1 s)

  // The gold the line counts to and shows now (0 before the bonus).
  std::int64_t Target() const { return to_; }
  std::int64_t Shown() const { return now_; }

  void Start() override;
  void Update() override;

  static void Fields(engine::FieldList<BankedGold>& f);

 private:
  bool counting_ = false;
  float elapsed_ = 0;
  std::int64_t from_ = 0, to_ = 0, now_ = 0;
};

}  // namespace game
