/*
 * Owns the platform services and drives them once per frame. Services queue delayed work with
 * Post; FrameStart runs what is due and then ticks the services that implement ServiceFrameHook,
 * so a panel opened by a callback gets its first Tick in that same frame. A service whose panel
 * opens or closes must call CoverChanged, which updates the input's covered state and makes sure
 * the panels are drawn.
 */
#include "engine/services/ServiceHub.h"

#include <algorithm>

#include "engine/services/EventLog.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalLeaderboard.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/LocalSocial.h"
#include "engine/services/ReviewDialog.h"
#include "engine/ui/UiOverlay.h"

namespace engine {

ServiceHub::ServiceHub(World& world) : world_(world) {
  Configure(ServiceSettings{});
}

ServiceHub::~ServiceHub() = default;

void ServiceHub::Configure(const ServiceSettings& settings) {
  settings_ = settings;
  const bool offline = settings.offline;
  // The event log has to exist before the analytics, which keep a reference to it.
  events_ = std::make_unique<EventLog>(settings.eventLog);
  ads_ = std::make_unique<LocalAdNetwork>(*this, offline ? AdFill::Offline : settings.adFill);
  leaderboard_ = std::make_unique<LocalLeaderboard>(*this, offline);
  notifications_ = std::make_unique<LocalNotifications>(*this, offline);
  analytics_ = std::make_unique<LocalAnalytics>(*events_, offline);
  social_ = std::make_unique<LocalSocial>(*this, offline);
  review_ = std::make_unique<ReviewDialog>(*this, offline);
  // What the old services had promised is theirs to keep no more.
  pending_.clear();
  // hooks_ holds raw pointers into the services, so it must be rebuilt whenever one that may be a
  // hook is replaced; otherwise the next frame would tick a destroyed object.
  FindHooks();
  CoverChanged();
}

void ServiceHub::SetAds(std::unique_ptr<AdMediation> ads) {
  ads_ = std::move(ads);
  FindHooks();
}
void ServiceHub::SetLeaderboard(std::unique_ptr<Leaderboard> leaderboard) {
  leaderboard_ = std::move(leaderboard);
}
void ServiceHub::SetNotifications(std::unique_ptr<Notifications> notifications) {
  notifications_ = std::move(notifications);
  FindHooks();
}
void ServiceHub::SetAnalytics(std::unique_ptr<Analytics> analytics) {
  analytics_ = std::move(analytics);
}
void ServiceHub::SetSocial(std::unique_ptr<Social> social) {
  social_ = std::move(social);
}
void ServiceHub::SetReview(std::unique_ptr<InAppReview> review) {
  review_ = std::move(review);
  FindHooks();
}

double ServiceHub::Now() const {
  return world_.GetTime().realtimeSinceStartup;
}

void ServiceHub::Post(double delay, std::function<void()> fn) {
  // Stamping the current frame count keeps even a zero delay from running before the next
  // FrameStart. A callback that posts from within frame 11 is stamped 11 and waits for frame 12.
  // Negative delays count as zero.
  pending_.push_back({Now() + std::max(0.0, delay), posted_++, frameStarts_, std::move(fn)});
}

void ServiceHub::RunDue() {
  const double now = Now();
  std::vector<Pending> due;
  auto ready = [&](const Pending& p) { return p.frameStart < frameStarts_ && p.due <= now; };
  for (auto& p : pending_)
    if (ready(p)) due.push_back(std::move(p));
  // The same test picks the entries just moved from, since it reads only the frame stamp and due
  // time, not the function. Callbacks then run from the local list, so they can Post without
  // disturbing this loop.
  std::erase_if(pending_, [&](const Pending& p) { return ready(p); });
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    // After a long frame, work due at 1.2 s runs before work due at 1.3 s even if it was posted
    // later. Equal times fall back to posting order, which std::sort alone would not keep.
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& p : due) p.fn();
}

void ServiceHub::FindHooks() {
  hooks_.clear();
  auto add = [&](auto* service) {
    if (auto* hook = dynamic_cast<ServiceFrameHook*>(service)) hooks_.push_back(hook);
  };
  // This order is also the drawing order, so the review dialog is painted over an ad. A service
  // that is null or not a hook is skipped by the cast.
  add(ads_.get());
  add(notifications_.get());
  add(review_.get());
}

void ServiceHub::FrameStart() {
  // Counted up before RunDue, whose strict comparison would otherwise hold back everything posted
  // since the last frame start.
  ++frameStarts_;
  RunDue();
  Input& in = world_.GetInput();
  for (ServiceFrameHook* hook : hooks_) hook->Tick(in, Now());
  // Under a panel the game never sees the pointer go down.
  if (in.Covered() && in.RawPointerWentDown()) in.CapturePointer();
}

void ServiceHub::CoverChanged() {
  Input& in = world_.GetInput();
  bool covered = false;
  for (ServiceFrameHook* hook : hooks_) covered = covered || hook->Covering();
  // Compares with the old state, so it must precede SetCovered. A press held while the cover comes
  // or goes is captured, as it began under the other state.
  if (covered != in.Covered() && in.RawPointerHeld()) in.CapturePointer();
  in.SetCovered(covered);
  if (covered) DrawOnScreen();
}

void ServiceHub::DrawOnScreen() {
  // The layer is added once, at the first cover, and stays; later panels are drawn through the
  // same one.
  if (drawing_) return;
  drawing_ = true;
  world_.GetSystem<UiOverlay>().AddTopLayer([this](UiOverlay& overlay) { DrawPanels(overlay); });
}

void ServiceHub::DrawPanels(UiOverlay& overlay) {
  for (ServiceFrameHook* hook : hooks_) hook->Draw(overlay);
}

std::optional<std::vector<PanelButton>> ServiceHub::CoveringButtons(Vec2 screen) const {
  // Walks backwards so that the panel drawn last, the topmost, supplies the buttons. nullopt means
  // nothing covers the game, unlike an empty list from a covering panel.
  for (auto hook = hooks_.rbegin(); hook != hooks_.rend(); ++hook)
    if ((*hook)->Covering()) return (*hook)->Buttons(screen);
  return std::nullopt;
}

ServiceHub& ServicesOf(World& world) {
  return world.GetSystem<ServiceHub>();
}

void ConfigureServices(World& world, const ServiceSettings& settings) {
  ServicesOf(world).Configure(settings);
}

}  // namespace engine
