/*
 * Plays an ad service inside the game: ads load after a delay, cover the screen, take input and
 * report each step through events. A load marks its unit as loading, FinishLoad() makes it ready
 * or reports the failure, and showing it uses up that readiness and opens the single panel. Tick()
 * then runs the panel's reward and input until Close() removes it. Events are emitted from
 * callbacks posted to the hub, not inside the caller's own call. Loads succeed only once
 * initialisation has finished, and the chosen fill decides how long they take and whether they
 * work.
 */
#include "engine/services/LocalAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/services/PanelDrawing.h"

namespace engine {

namespace {

const char* KindName(AdShowing kind) {
  return kind == AdShowing::Rewarded ? "rewarded ad" : "interstitial";
}

constexpr Color kBackdrop{0.06f, 0.07f, 0.11f, 1};
constexpr Color kCard{0.98f, 0.55f, 0.12f, 1};
constexpr Color kInk{1, 1, 1, 1};
constexpr Color kDim{1, 1, 1, 0.35f};
constexpr Color kRoad{0.22f, 0.22f, 0.26f, 1};

}  // namespace

const char* AdShowingName(AdShowing showing) {
  switch (showing) {
    case AdShowing::None:
      return "none";
    case AdShowing::Interstitial:
      return "interstitial";
    case AdShowing::Rewarded:
      return "rewarded";
  }
  // Reached only by a value outside the enum; it keeps the function from ending without a return.
  return "none";
}

LocalAdNetwork::LocalAdNetwork(ServiceHub& hub, AdFill fill) : hub_(hub), fill_(fill) {}

void LocalAdNetwork::SetSdkKey(const std::string& key) {
  sdkKey_ = key;
  Log(key.empty() ? "ads: SDK key cleared" : "ads: SDK key set");
}

void LocalAdNetwork::InitializeSdk() {
  if (initializing_) {
    Log("ads: initialisation already under way");
    return;
  }
  if (initialized_) {
    // A second initialisation (a new scene's adapter) answers as the first did.
    Log("ads: initialised already");
    hub_.Post(0, [this] { initialized.Emit(); });
    return;
  }
  Log("ads: initialising the local ad network");
  initializing_ = true;
  // The key is tested when the delay ends, so one set after this call but before then still
  // counts. Without a key no event is emitted, and since initializing_ is cleared first, a later
  // call can try again.
  hub_.Post(kInitSeconds, [this] {
    initializing_ = false;
    if (sdkKey_.empty()) {
      Log("ads: initialisation failed: no SDK key is set (DASHPILE_ADS_SDK_KEY, or ads.sdkKey in "
          "services.conf beside the save store)");
      return;
    }
    initialized_ = true;
    LogLine("ads: initialised (loads: ", AdFillName(fill_), ")");
    initialized.Emit();
  });
}

// Uses find() rather than the subscript, so asking about an unknown unit answers false and adds no
// entry to the map.
bool LocalAdNetwork::IsInterstitialReady(const std::string& unit) const {
  auto it = interstitials_.find(unit);
  return it != interstitials_.end() && it->second.ready;
}

bool LocalAdNetwork::IsRewardedAdReady(const std::string& unit) const {
  auto it = rewarded_.find(unit);
  return it != rewarded_.end() && it->second.ready;
}

void LocalAdNetwork::LoadInterstitial(const std::string& unit) {
  Load(AdShowing::Interstitial, unit);
}

void LocalAdNetwork::LoadRewardedAd(const std::string& unit) {
  Load(AdShowing::Rewarded, unit);
}

void LocalAdNetwork::ShowInterstitial(const std::string& unit) {
  Show(AdShowing::Interstitial, unit);
}

void LocalAdNetwork::ShowRewardedAd(const std::string& unit) {
  Show(AdShowing::Rewarded, unit);
}

FullScreenAdEvents& LocalAdNetwork::EventsOf(AdShowing kind) {
  if (kind == AdShowing::Rewarded) return rewarded;
  return interstitial;
}

AdInfo LocalAdNetwork::Info(const std::string& unit) const {
  return {unit, "dashpile house ads", 0.01};
}

// Also times the failures: an offline load waits kFailSeconds before it reports, while a no-fill
// one takes as long as a normal load.
double LocalAdNetwork::LoadSeconds() const {
  switch (fill_) {
    case AdFill::Slow:
      return kSlowLoadSeconds;
    case AdFill::Offline:
      return kFailSeconds;
    case AdFill::Fill:
    case AdFill::NoFill:
      break;
  }
  return kLoadSeconds;
}

// Meant for the fills that fail: everything except NoFill is reported as a missing network, so
// callers test for Fill and Slow first.
AdError LocalAdNetwork::LoadError() const {
  if (fill_ == AdFill::NoFill) return {kNoFill, "No Fill"};
  return {kNoNetwork, "No network connection"};
}

void LocalAdNetwork::Load(AdShowing kind, const std::string& unit) {
  if (!initialized_) {
    LogLine("ads: cannot load ", KindName(kind), " ", unit, ": SDK not initialised");
    hub_.Post(0, [this, kind, unit] {
      EventsOf(kind).loadFailed.Emit(unit, {kNotInitialized, "SDK not initialised"});
    });
    return;
  }
  Unit& u = UnitsOf(kind)[unit];
  // A repeated request posts nothing. A caller that asks twice while the unit is loading gets one
  // loaded or loadFailed event for both, and one that asks for a ready unit gets none.
  if (u.loading || u.ready) {
    LogLine("ads: ", KindName(kind), " ", unit,
            u.ready ? " is loaded already" : " is loading already");
    return;
  }
  LogLine("ads: loading ", KindName(kind), " ", unit);
  u.loading = true;
  hub_.Post(LoadSeconds(), [this, kind, unit] { FinishLoad(kind, unit); });
}

// The flags change before the event goes out, because handlers may call straight back: a
// loadFailed handler can start the next load, and a loaded handler can show the ad at once. With
// loading still set, that new load would be ignored.
void LocalAdNetwork::FinishLoad(AdShowing kind, const std::string& unit) {
  Unit& u = UnitsOf(kind)[unit];
  u.loading = false;
  if (fill_ == AdFill::Fill || fill_ == AdFill::Slow) {
    u.ready = true;
    LogLine("ads: ", KindName(kind), " ", unit, " loaded");
    EventsOf(kind).loaded.Emit(unit, Info(unit));
    return;
  }
  const AdError error = LoadError();
  LogLine("ads: ", KindName(kind), " ", unit, " failed to load: ", error.message);
  EventsOf(kind).loadFailed.Emit(unit, error);
}

void LocalAdNetwork::Show(AdShowing kind, const std::string& unit) {
  Unit& u = UnitsOf(kind)[unit];
  // An open panel is reported ahead of a missing load, so a unit that is not ready gets
  // kAlreadyShowing while another ad is up. Either way the unit's ready flag stays as it was.
  if (panel_ || !u.ready) {
    const AdError error = panel_ ? AdError{kAlreadyShowing, "another ad is on screen"}
                                 : AdError{kNotReady, "the ad is not loaded"};
    LogLine("ads: cannot show ", KindName(kind), " ", unit, ": ", error.message);
    hub_.Post(0, [this, kind, unit, error] {
      EventsOf(kind).displayFailed.Emit(unit, error, Info(unit));
    });
    return;
  }
  LogLine("ads: show ", KindName(kind), " ", unit);
  // One load pays for one showing; the unit must be loaded again before it can be shown again.
  u.ready = false;
  panel_ = Panel{kind, unit, hub_.Now()};
  // Stops scaled game time under the ad. Close() does not write the scale back itself.
  hub_.GetWorld().GetTime().timeScale = 0;
  hub_.CoverChanged();
  hub_.Post(0, [this, kind, unit] {
    EventsOf(kind).displayed.Emit(unit, Info(unit));
    if (kind == AdShowing::Rewarded) rewarded.revenuePaid.Emit(unit, Info(unit));
  });
}

void LocalAdNetwork::CreateBanner(const std::string& unit, BannerPosition position) {
  LogLine("ads: banner ", unit, " at the ",
          position == BannerPosition::BottomCenter ? "bottom" : "top");
  banners_.push_back({unit, position});
  // The callback keeps an index, not a reference, because a later push_back may move the banners
  // in memory. The index stays right as long as banners are only appended. Whether the SDK is
  // initialised is tested when the delay ends, so a banner made during initialisation can still
  // load.
  const size_t index = banners_.size() - 1;
  hub_.Post(LoadSeconds(), [this, index, unit] {
    if (initialized_ && (fill_ == AdFill::Fill || fill_ == AdFill::Slow)) {
      banners_[index].loaded = true;
      hub_.DrawOnScreen();
      LogLine("ads: banner ", unit, " loaded");
      banner.loaded.Emit(unit, Info(unit));
      banner.revenuePaid.Emit(unit, Info(unit));
      return;
    }
    const AdError error =
        initialized_ ? LoadError() : AdError{kNotInitialized, "SDK not initialised"};
    LogLine("ads: banner ", unit, " failed to load: ", error.message);
    banner.loadFailed.Emit(unit, error);
  });
}

double LocalAdNetwork::Elapsed() const {
  return panel_ ? hub_.Now() - panel_->opened : 0;
}

double LocalAdNetwork::SecondsLeft() const {
  if (!panel_) return 0;
  const double length =
      panel_->kind == AdShowing::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
  return std::max(0.0, length - Elapsed());
}

// An interstitial holds the player until its countdown reaches zero. A rewarded ad can be closed
// at any time, at the cost of the reward if it has not run to its end.
bool LocalAdNetwork::CanClose() const {
  if (!panel_) return false;
  return panel_->kind == AdShowing::Rewarded || SecondsLeft() <= 0;
}

bool LocalAdNetwork::BannerShown() const {
  return std::any_of(banners_.begin(), banners_.end(), [](const Banner& b) { return b.loaded; });
}

// The close button is listed even while it cannot be used; the last field tells whether it would
// work now.
std::vector<PanelButton> LocalAdNetwork::Buttons(Vec2 screen) const {
  if (!panel_) return {};
  return {{"close", CloseButtonRect(screen), CanClose()}};
}

// A square in the top right corner, with y growing upwards. On a 1080 by 1920 screen the size is
// 118.8 and the margin 41.58, so it spans x 919.62 to 1038.42 and y 1759.62 to 1878.42. Drawing
// and hit testing both use this rectangle.
UiRect LocalAdNetwork::CloseButtonRect(Vec2 screen) {
  const float size = std::min(screen.x, screen.y) * 0.11f;
  const float margin = size * 0.35f;
  return {{screen.x - margin - size, screen.y - margin - size},
          {screen.x - margin, screen.y - margin}};
}

void LocalAdNetwork::Tick(Input& input, double now) {
  if (!panel_) return;
  Panel& p = *panel_;
  // Tested before any input, so closing the ad in the very tick that reaches the end still earns
  // the reward. The flag keeps later ticks from posting it again.
  if (p.kind == AdShowing::Rewarded && !p.rewardGiven && Elapsed() >= kRewardedSeconds) {
    p.rewardGiven = true;
    LogLine("ads: rewarded ad ", p.unit, " watched to the end");
    hub_.Post(0, [this, unit = p.unit] {
      rewarded.rewardReceived.Emit(unit, AdReward{"reward", 1}, Info(unit));
    });
  }
  if (input.KeyWentDown(Key::Escape) && CanClose()) {
    input.TakeKeyPress(Key::Escape);
    Close();
    // Close() destroys the panel that p refers to, so nothing below may run after it.
    return;
  }
  const UiRect close = CloseButtonRect(ScreenSizeOf(hub_.GetWorld()));
  const Vec2 at = input.PointerPosition();
  // Remembers where the press began. A release counts only if it lands in the same area: a slide
  // from the ad onto the close button, or off it, does nothing.
  if (input.RawPointerWentDown()) {
    p.pressOnClose = close.Contains(at);
    p.pressOnAd = !p.pressOnClose;
  }
  if (!input.RawPointerWentUp()) return;
  const bool onClose = p.pressOnClose && close.Contains(at);
  const bool onAd = p.pressOnAd && !close.Contains(at);
  // Cleared before Close() can run, since p is gone afterwards.
  p.pressOnClose = p.pressOnAd = false;
  if (onClose && CanClose()) {
    Close();
  } else if (onAd) {
    LogLine("ads: ", KindName(p.kind), " ", p.unit, " clicked");
    // Kind and unit are copied into the callback because the panel may be closed before it runs.
    hub_.Post(
        0, [this, kind = p.kind, unit = p.unit] { EventsOf(kind).clicked.Emit(unit, Info(unit)); });
  }
}

void LocalAdNetwork::Close() {
  // Copied because the reset destroys the panel while its kind, unit and reward flag are still
  // needed. The caller must make sure that a panel is open.
  const Panel p = *panel_;
  panel_.reset();
  LogLine("ads: ", KindName(p.kind), " ", p.unit, " closed",
          p.kind == AdShowing::Rewarded && !p.rewardGiven ? " before its end (no reward)" : "");
  hub_.CoverChanged();
  hub_.Post(0,
            [this, kind = p.kind, unit = p.unit] { EventsOf(kind).hidden.Emit(unit, Info(unit)); });
}

// A full-screen ad takes the place of the banners, which are drawn again once it closes.
void LocalAdNetwork::Draw(UiOverlay& overlay) {
  const Vec2 screen = ScreenSizeOf(hub_.GetWorld());
  if (panel_) {
    DrawPanel(overlay, screen);
    return;
  }
  for (const Banner& b : banners_)
    if (b.loaded) DrawBanner(overlay, screen, b);
}

std::string LocalAdNetwork::StatusText() const {
  if (!panel_) return "";
  // Rounds up, so 4.2 seconds left reads as 5 and an interstitial's number disappears just when it
  // can be closed.
  const int left = static_cast<int>(std::ceil(SecondsLeft()));
  if (panel_->kind == AdShowing::Rewarded)
    return panel_->rewardGiven ? "Reward earned: close the ad"
                               : "Reward in " + std::to_string(left) + " s";
  return left > 0 ? "Ad - close in " + std::to_string(left) : "Ad";
}

void LocalAdNetwork::DrawPanel(UiOverlay& overlay, Vec2 screen) {
  const Panel& p = *panel_;
  // Sizes are fractions of the shorter screen side, so the card keeps its shape in any
  // orientation. With a shorter side of 1080 it is 928.8 by 1134 pixels.
  const float unit = std::min(screen.x, screen.y);
  FillRect(overlay, {{0, 0}, screen}, kBackdrop);

  // The house ad: a card with the game's name over a little car carrying its pile.
  const UiRect card = RectAround(screen * Vec2(0.5f, 0.52f), Vec2(unit * 0.86f, unit * 1.05f));
  FillRect(overlay, card, kCard);
  const Vec2 c = card.Center();
  DrawLabel(overlay, "dashpile",
            RectAround(c + Vec2(0, unit * 0.39f), Vec2(unit * 0.8f, unit * 0.16f)), unit * 0.13f,
            kInk, TextAnchor::MiddleCenter, true);
  DrawLabel(overlay, "Pile them high. Drive on.",
            RectAround(c + Vec2(0, unit * 0.28f), Vec2(unit * 0.8f, unit * 0.07f)), unit * 0.05f,
            kInk);
  FillRect(overlay, RectAround(c + Vec2(0, -unit * 0.12f), Vec2(unit * 0.86f, unit * 0.08f)),
           kRoad);
  const Vec2 car = c + Vec2(0, -unit * 0.04f);
  FillRect(overlay, RectAround(car, Vec2(unit * 0.34f, unit * 0.08f)), {0.85f, 0.12f, 0.15f, 1});
  FillRect(overlay,
           RectAround(car + Vec2(-unit * 0.02f, unit * 0.07f), Vec2(unit * 0.18f, unit * 0.07f)),
           {0.75f, 0.1f, 0.12f, 1});
  for (float side : {-1.0f, 1.0f})
    FillRect(overlay,
             RectAround(car + Vec2(side * unit * 0.11f, -unit * 0.05f), Vec2(unit * 0.07f)),
             {0.1f, 0.1f, 0.1f, 1});
  const Color riders[] = {{0.2f, 0.6f, 0.95f, 1}, {0.3f, 0.85f, 0.4f, 1}, {0.95f, 0.85f, 0.2f, 1}};
  // Stacks three blocks at 0.12, 0.17 and 0.22 units above the car's centre. The step equals a
  // block's height, so they touch, and i % 2 shifts the middle one 0.02 units to the right.
  for (int i = 0; i < 3; ++i)
    FillRect(
        overlay,
        RectAround(car + Vec2(-unit * 0.02f + (i % 2) * unit * 0.02f, unit * (0.12f + 0.05f * i)),
                   Vec2(unit * 0.08f, unit * 0.05f)),
        riders[i]);
  DrawLabel(overlay, "Play now",
            RectAround(c + Vec2(0, -unit * 0.34f), Vec2(unit * 0.5f, unit * 0.1f)), unit * 0.06f,
            kInk, TextAnchor::MiddleCenter, true);

  // The countdown, a rewarded video's progress, and the close button.
  const UiRect close = CloseButtonRect(screen);
  DrawLabel(overlay, StatusText(), {{unit * 0.05f, close.min.y}, {close.min.x, close.max.y}},
            unit * 0.05f, kInk, TextAnchor::MiddleLeft);
  if (p.kind == AdShowing::Rewarded) {
    // The watched share: with a quarter of the time left it is 0.75. SecondsLeft() stops at zero,
    // so the bar cannot outgrow its track.
    const float done = static_cast<float>(1 - SecondsLeft() / kRewardedSeconds);
    const UiRect bar{{card.min.x, card.min.y - unit * 0.05f},
                     {card.max.x, card.min.y - unit * 0.03f}};
    FillRect(overlay, bar, kDim);
    FillRect(overlay, {bar.min, {bar.min.x + bar.Width() * done, bar.max.y}}, kInk);
  }
  const Color closeInk = CanClose() ? kInk : kDim;
  FillRect(overlay, close, {closeInk.r, closeInk.g, closeInk.b, 0.18f});
  DrawLabel(overlay, "X", close, close.Height() * 0.6f, closeInk, TextAnchor::MiddleCenter, true);
}

void LocalAdNetwork::DrawBanner(UiOverlay& overlay, Vec2 screen, const Banner& b) {
  const float height = std::min(screen.x, screen.y) * 0.1f;
  // With y growing upwards, the bottom strip starts at 0. On a 1080 by 1920 screen the height is
  // 108, so the top strip starts at 1812.
  const float y = b.position == BannerPosition::BottomCenter ? 0 : screen.y - height;
  const UiRect strip{{0, y}, {screen.x, y + height}};
  FillRect(overlay, strip, kBackdrop);
  DrawLabel(overlay, "dashpile - pile them high", strip, height * 0.4f, kCard,
            TextAnchor::MiddleCenter, true);
}

}  // namespace engine
