/*
 * Counts game ends down in the store and, at zero, books the next gap and runs the review flow as
 * a routine over several frames. The gap is booked before the flow starts, so a failed request
 * doesn't change the schedule.
 */
#include "services/OrvGoogleReview.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/InAppReview.h"
#include "engine/services/ServiceHub.h"
#include "engine/store/StoreSystem.h"

namespace game {

void OrvGoogleReview::Start() {
  engine::Store& store = engine::StoreOf(GetWorld());
  // Seeded only when missing; otherwise each start would restart the countdown.
  if (!store.HasKey(kRateDoneKey)) store.SetInt(kRateDoneKey, kFirstPrompt);
}

bool OrvGoogleReview::ShowInAppReview() {
  engine::Store& store = engine::StoreOf(GetWorld());
  // A fresh store goes 3, 2, 1, 0, so the fourth call prompts.
  const std::int64_t left = store.GetInt(kRateDoneKey, kFirstPrompt) - 1;
  store.SetInt(kRateDoneKey, left);
  store.Flush();
  if (left != 0) return false;
  if (!store.HasKey(kShowCountKey)) store.SetInt(kShowCountKey, 0);
  const std::int64_t shown = store.GetInt(kShowCountKey) + 1;
  store.SetInt(kShowCountKey, shown);
  // Prompt 1 sets the countdown to 10, prompt 2 to 20.
  store.SetInt(kRateDoneKey, shown * kGapPerPrompt);
  engine::LogLine("review: prompt ", shown, "; the next after ", shown * kGapPerPrompt,
                  " game ends");
  review_ = StartRoutine(ReviewRoutine());
  return true;
}

engine::Routine OrvGoogleReview::ReviewRoutine() {
  _reviewManager = &engine::ServicesOf(GetWorld()).Review();
  std::shared_ptr<const engine::ReviewOperation> request = _reviewManager->RequestReviewFlow();
  while (!request->done) co_await engine::NextFrame();
  // The launch needs the info from a successful request, so an error ends the routine here.
  if (request->error != 0) co_return;
  std::shared_ptr<const engine::ReviewOperation> launch =
      _reviewManager->LaunchReviewFlow(request->info);
  while (!launch->done) co_await engine::NextFrame();
}

DASHPILE_COMPONENT(OrvGoogleReview)

}  // namespace game
