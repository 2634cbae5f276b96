/*
 * Answers review requests and runs a modal rating dialog drawn from rectangles and labels. Both
 * flow methods hand back a shared operation at once and fill it in later through the hub's posted
 * callbacks, so callers poll its done flag. A launch callback stores the operation in launch_, and
 * that pointer is the dialog's whole open state: Tick, Draw and Buttons do nothing without it.
 * Tick turns input into an Answer, which completes the operation and closes the dialog.
 */
#include "engine/services/ReviewDialog.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/services/PanelDrawing.h"

namespace engine {

std::shared_ptr<const ReviewOperation> ReviewDialog::RequestReviewFlow() {
  Log("review: requesting a review flow");
  auto op = std::make_shared<ReviewOperation>();
  // The callback shares ownership of op, so the result has somewhere to go even if the caller
  // drops its copy. done is set on failure too, so a caller has to look at error as well.
  hub_.Post(kAnswerSeconds, [this, op] {
    if (offline_) {
      op->error = kNoService;
      Log("review: request failed: the service is unavailable");
    } else {
      op->info.flowId = nextFlow_++;
    }
    op->done = true;
  });
  return op;
}

std::shared_ptr<const ReviewOperation> ReviewDialog::LaunchReviewFlow(const ReviewInfo& info) {
  auto op = std::make_shared<ReviewOperation>();
  op->info = info;
  // Ids are handed out from 1 upwards, so after one successful request nextFlow_ is 2 and only id
  // 1 passes. A refused launch still completes on a later frame, with no error set.
  if (launch_ || info.flowId <= 0 || info.flowId >= nextFlow_) {
    // One dialog at a time, and only for a flow this service handed out.
    LogLine("review: nothing to launch for review flow ", info.flowId);
    hub_.Post(0, [op] { op->done = true; });
    return op;
  }
  LogLine("review: launching review flow ", info.flowId);
  hub_.Post(0, [this, op] {
    launch_ = op;
    ++shown_;
    hub_.CoverChanged();
    Log("review: \"rate dashpile\" dialog shown");
  });
  return op;
}

void ReviewDialog::Answer(int stars) {
  lastRating_ = stars;
  if (stars > 0)
    LogLine("review: rated ", stars, " of 5");
  else
    Log("review: not now");
  // Needs an open dialog, as launch_ is dereferenced. done is set before the reset gives up this
  // reference, and CoverChanged comes last because Covering reads launch_.
  launch_->done = true;
  launch_.reset();
  hub_.CoverChanged();
}

UiRect ReviewDialog::Box(Vec2 screen) {
  const float unit = std::min(screen.x, screen.y);
  return RectAround(screen * 0.5f, Vec2(unit * 0.84f, unit * 0.62f));
}

UiRect ReviewDialog::ButtonRect(Vec2 screen, int button) {
  const UiRect box = Box(screen);
  const float unit = std::min(screen.x, screen.y);
  if (button == 0)
    return RectAround({box.Center().x, box.min.y + unit * 0.1f}, Vec2(unit * 0.4f, unit * 0.1f));
  const float size = unit * 0.12f;
  // Star 3 sits on the centre line. With a shorter side of 1000 pixels a star is 120 wide and the
  // step is 138, so star 1 is centred 276 left of the middle.
  const float x = box.Center().x + (button - 3) * size * 1.15f;
  return RectAround({x, box.Center().y - unit * 0.02f}, Vec2(size));
}

std::vector<PanelButton> ReviewDialog::Buttons(Vec2 screen) const {
  if (!Showing()) return {};
  std::vector<PanelButton> out;
  for (int star = 1; star <= 5; ++star)
    out.push_back({"star" + std::to_string(star), ButtonRect(screen, star), true});
  out.push_back({"notNow", ButtonRect(screen, 0), true});
  return out;
}

void ReviewDialog::Tick(Input& input, double now) {
  if (!launch_) return;
  if (input.KeyWentDown(Key::Escape)) {
    input.TakeKeyPress(Key::Escape);
    Answer(0);
    return;
  }
  const Vec2 screen = ScreenSizeOf(hub_.GetWorld());
  auto hit = [&](Vec2 at) -> std::optional<int> {
    for (int b = 0; b <= 5; ++b)
      if (ButtonRect(screen, b).Contains(at)) return b;
    return std::nullopt;
  };
  // The press is recorded before the release is checked, so a tap that starts and ends within one
  // frame still counts. A button answers only when press and release land on the same one; sliding
  // off cancels.
  if (input.RawPointerWentDown()) pressed_ = hit(input.PointerPosition());
  if (!input.RawPointerWentUp()) return;
  const std::optional<int> released = hit(input.PointerPosition());
  const std::optional<int> pressed = std::exchange(pressed_, std::nullopt);
  if (pressed && pressed == released) Answer(*pressed);
}

void ReviewDialog::Draw(UiOverlay& overlay) {
  if (!launch_) return;
  const Vec2 screen = ScreenSizeOf(hub_.GetWorld());
  const float unit = std::min(screen.x, screen.y);
  FillRect(overlay, {{0, 0}, screen}, {0, 0, 0, 0.55f});
  const UiRect box = Box(screen);
  FillRect(overlay, box, {0.97f, 0.97f, 0.95f, 1});
  const Color ink{0.15f, 0.15f, 0.2f, 1};
  DrawLabel(overlay, "Enjoying dashpile?",
            {{box.min.x, box.max.y - unit * 0.14f}, {box.max.x, box.max.y - unit * 0.04f}},
            unit * 0.065f, ink, TextAnchor::MiddleCenter, true);
  DrawLabel(overlay, "Rate dashpile: 1 to 5 stars",
            {{box.min.x, box.max.y - unit * 0.22f}, {box.max.x, box.max.y - unit * 0.14f}},
            unit * 0.045f, ink);
  for (int star = 1; star <= 5; ++star) {
    const UiRect r = ButtonRect(screen, star);
    FillRect(overlay, r, {0.98f, 0.72f, 0.1f, 1});
    DrawLabel(overlay, std::to_string(star), r, r.Height() * 0.5f, {1, 1, 1, 1},
              TextAnchor::MiddleCenter, true);
  }
  const UiRect later = ButtonRect(screen, 0);
  FillRect(overlay, later, {0.85f, 0.85f, 0.85f, 1});
  DrawLabel(overlay, "Not now", later, unit * 0.045f, ink);
}

}  // namespace engine
