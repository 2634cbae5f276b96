#pragma once
// The in-app review prompt on a growing schedule of game ends: with a fresh store the 4th game
// end prompts, then the 14th, 34th, 64th, 104th, ... (gaps of 10, 20, 30, 40, ...). The
// schedule lives in the store ("GoogleRateDone" counts down to the next prompt,
// "GoogleRateShowCount" counts the prompts) and so runs across app starts.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"

namespace engine {
class InAppReview;
}

namespace game {

class OrvGoogleReview : public engine::Component {
 public:
  static constexpr const char* kRateDoneKey = "GoogleRateDone";
  static constexpr const char* kShowCountKey = "GoogleRateShowCount";
  static constexpr int kFirstPrompt = 4;
  static constexpr int kGapPerPrompt = 10;

  void Start() override;
  // Called at every game end; true when a review prompt was started.
  bool ShowInAppReview();
  // A prompt is under way: asked for, or on screen.
  bool Reviewing() const { return review_.Running(); }

  static void Fields(engine::FieldList<OrvGoogleReview>& f) {}

 private:
  engine::Routine ReviewRoutine();
  engine::InAppReview* _reviewManager = nullptr;  // the service the current prompt went to
  engine::RoutineHandle review_;
};

}  // namespace game
