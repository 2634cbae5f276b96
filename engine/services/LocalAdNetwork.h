#pragma once
// The desktop's ad network: it behaves like a mediation SDK, so that the game's ad code runs
// for real. It initialises once it has a key, loads units after a short wait (or fails, as the
// run's --ads setting says), and shows a full-screen house ad for dashpile over the game: a
// countdown and a close button. An interstitial can be closed once its countdown has run
// out; a rewarded video can be closed at any time but pays its reward only when watched to the
// end. While an ad is up the game's time stands still, as on a phone where the ad covers the
// app; giving the time back is the game's business. A banner is a strip at its screen edge.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/AdMediation.h"
#include "engine/services/ServiceHub.h"
#include "engine/ui/UiRect.h"

namespace engine {

class LocalAdNetwork : public AdMediation, public ServiceFrameHook {
 public:
  // Real seconds.
  static constexpr double kInitSeconds = 0.5;
  static constexpr double kLoadSeconds = 1.0;
  static constexpr double kSlowLoadSeconds = 8.0;
  static constexpr double kFailSeconds = 0.5;
  static constexpr double kInterstitialSeconds = 5.0;  // until it can be closed
  static constexpr double kRewardedSeconds = 10.0;     // the video's length
  static constexpr int kNoFill = 204;
  static constexpr int kNoNetwork = -1009;
  static constexpr int kNotInitialized = -1;
  static constexpr int kNotReady = -24;
  static constexpr int kAlreadyShowing = -23;

  LocalAdNetwork(ServiceHub& hub, AdFill fill);

  void SetSdkKey(const std::string& key) override;
  void InitializeSdk() override;
  bool IsInitialized() const override { return initialized_; }

  bool IsInterstitialReady(const std::string& unit) const override;
  void LoadInterstitial(const std::string& unit) override;
  void ShowInterstitial(const std::string& unit) override;
  bool IsRewardedAdReady(const std::string& unit) const override;
  void LoadRewardedAd(const std::string& unit) override;
  void ShowRewardedAd(const std::string& unit) override;
  void CreateBanner(const std::string& unit, BannerPosition position) override;
  AdShowing Showing() const override { return panel_ ? panel_->kind : AdShowing::None; }
  // What loads asked for from now on do.
  void SetFill(AdFill fill) { fill_ = fill; }

  void Tick(Input& input, double now) override;
  void Draw(UiOverlay& overlay) override;
  bool Covering() const override { return panel_.has_value(); }
  // The open ad's close button ("close"), interactable once the ad may be closed.
  std::vector<PanelButton> Buttons(Vec2 screen) const override;

  // Where the open ad's close button is on a screen of `screen` pixels.
  static UiRect CloseButtonRect(Vec2 screen);
  // Seconds of the open ad's countdown left (0 when it has run out or nothing is open).
  double SecondsLeft() const;
  bool CanClose() const;
  // The line over the open ad: its countdown, or what the player may do now.
  std::string StatusText() const;
  bool BannerShown() const;

 private:
  struct Unit {
    bool loading = false, ready = false;
  };
  using Units = std::map<std::string, Unit, std::less<>>;
  struct Panel {
    AdShowing kind;
    std::string unit;
    double opened;
    bool rewardGiven = false;
    bool pressOnClose = false, pressOnAd = false;
  };
  struct Banner {
    std::string unit;
    BannerPosition position;
    bool loaded = false;
  };

  void Load(AdShowing kind, const std::string& unit);
  void Show(AdShowing kind, const std::string& unit);
  void FinishLoad(AdShowing kind, const std::string& unit);
  void Close();
  double LoadSeconds() const;
  AdError LoadError() const;
  AdInfo Info(const std::string& unit) const;
  Units& UnitsOf(AdShowing kind) {
    return kind == AdShowing::Rewarded ? rewarded_ : interstitials_;
  }
  FullScreenAdEvents& EventsOf(AdShowing kind);
  double Elapsed() const;
  void DrawPanel(UiOverlay& overlay, Vec2 screen);
  void DrawBanner(UiOverlay& overlay, Vec2 screen, const Banner& banner);

  ServiceHub& hub_;
  AdFill fill_;
  std::string sdkKey_;  // never logged or shown
  bool initializing_ = false, initialized_ = false;
  Units interstitials_, rewarded_;
  std::optional<Panel> panel_;
  std::vector<Banner> banners_;
};

}  // namespace engine
