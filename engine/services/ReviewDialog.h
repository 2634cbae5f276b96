#pragma once
// The desktop's in-app review: a request answers after a moment (with an error when the
// services are offline); launching shows a small "rate dashpile" dialog over the game, with
// five star buttons and "Not now". The launch completes when the player has answered; what they
// answered is only logged, as a phone's review flow tells the game nothing either.
#include <memory>
#include <optional>

#include "engine/services/InAppReview.h"
#include "engine/services/ServiceHub.h"
#include "engine/ui/UiRect.h"

namespace engine {

class ReviewDialog : public InAppReview, public ServiceFrameHook {
 public:
  static constexpr double kAnswerSeconds = 0.2;
  static constexpr int kNoService = -1;

  ReviewDialog(ServiceHub& hub, bool offline) : hub_(hub), offline_(offline) {}
  std::shared_ptr<const ReviewOperation> RequestReviewFlow() override;
  std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;
  bool Showing() const override { return launch_ != nullptr; }

  void Tick(Input& input, double now) override;
  void Draw(UiOverlay& overlay) override;
  bool Covering() const override { return Showing(); }
  // "star1" to "star5", then "notNow".
  std::vector<PanelButton> Buttons(Vec2 screen) const override;

  // Where the dialog's buttons are on a screen of `screen` pixels: star 1..5, 0 = "Not now".
  static UiRect ButtonRect(Vec2 screen, int button);
  // Stars the player gave the last time (0: none, or "Not now").
  int LastRating() const { return lastRating_; }
  int Shown() const { return shown_; }

 private:
  void Answer(int stars);
  static UiRect Box(Vec2 screen);

  ServiceHub& hub_;
  bool offline_;
  int nextFlow_ = 1;
  std::shared_ptr<ReviewOperation> launch_;  // the open dialog's
  std::optional<int> pressed_;
  int lastRating_ = 0;
  int shown_ = 0;
};

}  // namespace engine
