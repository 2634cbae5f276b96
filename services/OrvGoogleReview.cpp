/*
 * Counts calls down in the store and starts the platform's review flow when the count reaches
 * zero. Start sets the first count, ShowInAppReview lowers it and sets the next one, and
 * ReviewRoutine waits for the service over several frames.
 */
#include "services/OrvGoogleReview.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/InAppReview.h"
#include "engine/services/ServiceHub.h"
#include "engine/store/StoreSystem.h"
#include "game/SavedNumber.h"

namespace game {

namespace {
constexpr std::int64_t kMaxCount = 100000000;  // far beyond any installation's game ends
}  // namespace

void OrvGoogleReview::Start() {
  engine::Store& store = engine::StoreOf(GetWorld());
  // Written only when the key is absent, so a restart keeps the countdown.
  if (!store.HasKey(kRateDoneKey)) store.SetInt(kRateDoneKey, kFirstPrompt);
}

bool OrvGoogleReview::ShowInAppReview() {
  engine::Store& store = engine::StoreOf(GetWorld());
  engine::World& world = GetWorld();
  const std::int64_t left = ReadSaved(world, kRateDoneKey, 1, kMaxCount, kFirstPrompt) - 1;
  store.SetInt(kRateDoneKey, left);
  // Flushed before the early return, so calls without a prompt count too. A saved 3 becomes 2 and
  // returns false; a saved 1 reaches 0 and prompts.
  store.Flush();
  if (left != 0) return false;
  if (!store.HasKey(kShowCountKey)) store.SetInt(kShowCountKey, 0);
  const std::int64_t shown = ReadSaved(world, kShowCountKey, 0, kMaxCount, 0) + 1;
  store.SetInt(kShowCountKey, shown);
  // The wait grows with each prompt: the third sets three times kGapPerPrompt.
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
  // A failed request ends quietly, and the prompt still counts as shown.
  if (request->error != 0) co_return;
  std::shared_ptr<const engine::ReviewOperation> launch =
      _reviewManager->LaunchReviewFlow(request->info);
  while (!launch->done) co_await engine::NextFrame();
}

DASHPILE_COMPONENT(OrvGoogleReview)

}  // namespace game
