// The desktop ad network: initialisation with a key, loads per --ads mode, the house-ad panel
// with its countdown and close button, and what it lets through to the game and the UI.
#include <gtest/gtest.h>

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/render/Overlay2D.h"
#include "engine/services/LocalAdNetwork.h"
#include "tests/engine/core/SceneText.h"

namespace {

using engine::AdFill;
using engine::LocalAdNetwork;
// Runs the desktop ad network in a World with scripted pointer and key input and checks the order
// of its callbacks, what it draws and what input reaches the game. AdWorld configures the
// services, subscribes to the events and starts initialisation; a test then runs frames until the
// network is ready, loads an ad, runs on until it is filled, and shows it. Callbacks end up as
// words in one shared list, which tests clear before the stretch they compare exactly.
// PointerProbe stands on the game's side and tells whether a press got past the ad.
constexpr float kFrame = 1.0f / 20;
constexpr const char* kUnit = "unit-1";

struct Finger : engine::InputSource {
  std::function<void(engine::Input&)> next;
  void Feed(long, engine::Input& in) override {
    // The step is taken out before it is called, so each assignment to next acts in one Feed only.
    // Assigning twice without a frame between loses the first step.
    if (next) std::exchange(next, nullptr)(in);
  }
};

// Counts what the game sees of the pointer and what a button under the ad gets.
class PointerProbe : public engine::Component {
 public:
  int downs = 0, clicks = 0;
  bool held = false;
  void Update() override {
    // downs adds up over the frames, while held is overwritten and tells only of the latest one.
    downs += GetInput().PointerWentDown();
    held = GetInput().PointerHeld();
  }
  void Click() { ++clicks; }
  static void Fields(engine::FieldList<PointerProbe>& f) {
    // The string is the name by which the button's onClick entry in the covered.json scene calls
    // the method.
    f.Method("Click", &PointerProbe::Click);
  }
};
DASHPILE_COMPONENT(PointerProbe)

struct Recorded {
  std::vector<std::string> events;
};

// The order of the members matters: they are destroyed from the last up, so the subscriptions end
// before the list their handlers write to and before the world.
struct AdWorld {
  engine::World world;
  Finger finger;
  LocalAdNetwork* ads;
  Recorded seen;
  std::vector<engine::Subscription> subscriptions;

  explicit AdWorld(AdFill fill = AdFill::Fill, const std::string& key = "k") {
    engine::ServiceSettings settings;
    settings.adFill = fill;
    engine::ConfigureServices(world, settings);
    world.SetInputSource(&finger);
    // The services must be configured before this line fetches the network. Casting to a reference
    // throws if it is of another kind, so ads is never null.
    ads = &dynamic_cast<LocalAdNetwork&>(engine::ServicesOf(world).Ads());
    auto note = [this](std::string what) {
      // Takes arguments of whatever number and type and ignores them, so one helper fits events
      // with different signatures.
      return [this, what](auto&&...) { seen.events.push_back(what); };
    };
    // The subscriptions are kept because a handler lasts only as long as its Subscription. They
    // are all made before InitializeSdk, so no callback can come too early to be noted.
    subscriptions.push_back(ads->initialized.Subscribe(note("initialized")));
    subscriptions.push_back(ads->rewarded.loaded.Subscribe(note("loaded")));
    subscriptions.push_back(
        ads->rewarded.loadFailed.Subscribe([this](const std::string&, const engine::AdError& e) {
          seen.events.push_back("loadFailed " + std::to_string(e.code));
        }));
    subscriptions.push_back(ads->rewarded.displayed.Subscribe(note("displayed")));
    subscriptions.push_back(ads->rewarded.displayFailed.Subscribe(note("displayFailed")));
    subscriptions.push_back(ads->rewarded.clicked.Subscribe(note("clicked")));
    subscriptions.push_back(ads->rewarded.revenuePaid.Subscribe(note("revenuePaid")));
    subscriptions.push_back(ads->rewarded.rewardReceived.Subscribe(note("reward")));
    subscriptions.push_back(ads->rewarded.hidden.Subscribe(note("hidden")));
    // Worded differently from the rewarded ad's "hidden", so that a test can tell which kind
    // closed.
    subscriptions.push_back(ads->interstitial.hidden.Subscribe(note("interstitial hidden")));
    ads->SetSdkKey(key);
    ads->InitializeSdk();
  }
  // finger is destroyed before world, so the world must let go of its pointer first.
  ~AdWorld() { world.SetInputSource(nullptr); }
  void Run(double seconds) {
    // Measured in real time, since a shown ad sets timeScale to 0 and game time would never reach
    // the end. The small allowance keeps rounding from adding a frame: Run(0.2) is four frames of
    // 0.05.
    const double end = world.GetTime().realtimeSinceStartup + seconds - 1e-6;
    while (world.GetTime().realtimeSinceStartup < end) world.Frame(kFrame);
  }
  engine::Vec2 Screen() const { return {540, 960}; }
  void Tap(engine::Vec2 at) {
    // Press and release need a frame each, because Finger holds a single step at a time.
    finger.next = [at](engine::Input& in) { in.PressPointer(at); };
    world.Frame(kFrame);
    finger.next = [](engine::Input& in) { in.ReleasePointer(); };
    world.Frame(kFrame);
  }
  void TapClose() { Tap(LocalAdNetwork::CloseButtonRect(Screen()).Center()); }
  bool Saw(const std::string& e) const {
    return std::find(seen.events.begin(), seen.events.end(), e) != seen.events.end();
  }
};

TEST(LocalAdNetwork, InitialisesOnlyWithAKey) {
  AdWorld none(AdFill::Fill, "");
  // Capturing starts after the constructor has called InitializeSdk and still catches the failure,
  // because the message is logged during the frames that follow.
  engine::LogCapture log;
  none.Run(1);
  EXPECT_FALSE(none.ads->IsInitialized());
  EXPECT_FALSE(none.Saw("initialized"));
  EXPECT_TRUE(log.Contains("ads: initialisation failed: no SDK key is set"));
  none.ads->LoadRewardedAd(kUnit);
  none.Run(1);
  EXPECT_TRUE(none.Saw("loadFailed -1"));

  AdWorld keyed;
  EXPECT_FALSE(keyed.ads->IsInitialized()) << "initialised inside the call";
  keyed.Run(1);
  EXPECT_TRUE(keyed.ads->IsInitialized());
  EXPECT_EQ(keyed.seen.events, std::vector<std::string>{"initialized"});
}

TEST(LocalAdNetwork, LoadsAsTheFillModeSays) {
  struct Case {
    AdFill fill;
    // Seconds since the load call: nothing may have come by notYet, and the outcome must have come
    // by the second time.
    double notYet, by;
    std::string outcome;
  };
  const Case cases[] = {{AdFill::Fill, 0.9, 1.2, "loaded"},
                        {AdFill::NoFill, 0.9, 1.2, "loadFailed 204"},
                        {AdFill::Offline, 0.4, 0.7, "loadFailed -1009"},
                        {AdFill::Slow, 7.9, 8.2, "loaded"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::AdFillName(c.fill));
    AdWorld w(c.fill);
    w.Run(1);
    // Drops "initialized", so that the list holds the outcome of the load alone.
    w.seen.events.clear();
    w.ads->LoadRewardedAd(kUnit);
    w.ads->LoadRewardedAd(kUnit);  // one load at a time
    w.Run(c.notYet);
    EXPECT_TRUE(w.seen.events.empty());
    // Runs only the rest of the wait: for Fill 1.2 - 0.9, or 0.3 s more.
    w.Run(c.by - c.notYet);
    // Comparing the whole list also shows that the second load call brought no second callback.
    EXPECT_EQ(w.seen.events, std::vector<std::string>{c.outcome});
    EXPECT_EQ(w.ads->IsRewardedAdReady(kUnit), c.outcome == "loaded");
    // A banner fills the same way.
    w.ads->CreateBanner("banner", engine::BannerPosition::BottomCenter);
    w.Run(c.by);
    EXPECT_EQ(w.ads->BannerShown(), c.outcome == "loaded");
  }
}

TEST(LocalAdNetwork, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
  AdWorld w;
  w.Run(1);
  w.ads->LoadRewardedAd(kUnit);
  w.Run(1.5);
  w.seen.events.clear();
  w.ads->ShowRewardedAd(kUnit);
  EXPECT_EQ(w.ads->Showing(), engine::AdShowing::Rewarded);
  EXPECT_FALSE(w.ads->IsRewardedAdReady(kUnit)) << "a shown ad is used up";
  EXPECT_EQ(w.world.GetTime().timeScale, 0);
  EXPECT_TRUE(w.ads->CanClose()) << "a rewarded video can be left at any time";
  w.Run(2.5);
  EXPECT_EQ(w.ads->StatusText(), "Reward in 8 s");
  // With the 2.5 s already run, this stops half a second short of the full length, so the reward
  // must still be missing. The next second carries it past the end.
  w.Run(LocalAdNetwork::kRewardedSeconds - 3);
  EXPECT_EQ(w.seen.events, (std::vector<std::string>{"displayed", "revenuePaid"}));
  w.Run(1);
  EXPECT_EQ(w.seen.events.back(), "reward");
  EXPECT_EQ(w.ads->StatusText(), "Reward earned: close the ad");
  w.TapClose();
  w.Run(0.2);
  EXPECT_EQ(w.seen.events,
            (std::vector<std::string>{"displayed", "revenuePaid", "reward", "hidden"}));
  EXPECT_EQ(w.ads->Showing(), engine::AdShowing::None);
  EXPECT_EQ(w.world.GetTime().timeScale, 0) << "giving the time back is the game's business";

  // Closed early: hidden, and no reward.
  w.ads->LoadRewardedAd(kUnit);
  // timeScale is still 0 from the first ad, so this load also shows that loading does not wait on
  // game time.
  w.Run(1.5);
  w.seen.events.clear();
  w.ads->ShowRewardedAd(kUnit);
  w.Run(2);
  w.TapClose();
  // Runs for a whole video's length after closing, so a reward that was merely late would show up
  // in the list.
  w.Run(LocalAdNetwork::kRewardedSeconds);
  EXPECT_EQ(w.seen.events, (std::vector<std::string>{"displayed", "revenuePaid", "hidden"}));
}

TEST(LocalAdNetwork, AnInterstitialClosesOnlyOnceItsCountdownHasRunOut) {
  AdWorld w;
  w.Run(1);
  w.ads->LoadInterstitial(kUnit);
  w.Run(1.5);
  w.ads->ShowInterstitial(kUnit);
  w.Run(1);
  EXPECT_FALSE(w.ads->CanClose());
  // Allows one and a half frames, 0.075 s, for the countdown starting a little after the call.
  EXPECT_NEAR(w.ads->SecondsLeft(), LocalAdNetwork::kInterstitialSeconds - 1, kFrame * 1.5);
  EXPECT_EQ(w.ads->StatusText(), "Ad - close in 4");
  w.TapClose();
  // Neither way of closing may work yet: the tap has just been tried, now the key. Escape stays
  // down after this.
  w.finger.next = [](engine::Input& in) { in.PressKey(engine::Key::Escape); };
  w.Run(0.2);
  EXPECT_EQ(w.ads->Showing(), engine::AdShowing::Interstitial);
  w.Run(LocalAdNetwork::kInterstitialSeconds);
  EXPECT_TRUE(w.ads->CanClose());
  EXPECT_EQ(w.ads->StatusText(), "Ad");
  // Escape is still down from the refused try, so it is let go first to make the next press a new
  // one.
  w.finger.next = [](engine::Input& in) { in.ReleaseKey(engine::Key::Escape); };
  w.Run(0.1);
  w.finger.next = [](engine::Input& in) { in.PressKey(engine::Key::Escape); };
  w.Run(0.2);
  EXPECT_EQ(w.ads->Showing(), engine::AdShowing::None);
  EXPECT_TRUE(w.Saw("interstitial hidden"));
}

TEST(LocalAdNetwork, ShowingWhatIsNotLoadedFailsToDisplay) {
  AdWorld w;
  w.Run(1);
  w.ads->ShowRewardedAd(kUnit);
  EXPECT_EQ(w.ads->Showing(), engine::AdShowing::None);
  // The call itself has returned with nothing showing; frames are run so that the failure callback
  // can arrive.
  w.Run(0.2);
  EXPECT_TRUE(w.Saw("displayFailed"));
}

TEST(LocalAdNetwork, TheAdCoversTheGameAndTheUiAndATapOnItIsAClick) {
  AdWorld w;
  coretest::LoadText(w.world, R"({"objects": [
    {"name": "Game", "components": [{"type": "PointerProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Everywhere", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Game", "component": "PointerProbe", "method": "Click"}]}]}]}]})",
                     "covered.json");
  auto* probe = w.world.FindFirst<PointerProbe>();
  w.Run(1);
  w.Tap({270, 100});
  ASSERT_EQ(probe->clicks, 1) << "the button works before the ad";
  w.ads->LoadRewardedAd(kUnit);
  w.Run(1.5);
  w.ads->ShowRewardedAd(kUnit);
  w.Run(0.2);
  EXPECT_TRUE(w.world.GetInput().Covered());
  // The tap before the ad is already in the count, so later checks compare with this number and
  // not with zero.
  const int downs = probe->downs;
  w.Tap({270, 100});
  w.Run(0.2);
  EXPECT_EQ(probe->clicks, 1) << "the button under the ad was pressed";
  EXPECT_EQ(probe->downs, downs) << "the game saw a press on the ad";
  EXPECT_TRUE(w.Saw("clicked"));
  w.TapClose();
  w.Run(0.2);
  EXPECT_FALSE(w.world.GetInput().Covered());
  EXPECT_EQ(probe->clicks, 1) << "the tap that closed the ad reached the button";
  EXPECT_EQ(probe->downs, downs);
  // The same tap as before the ad, to show that the cover over the input is lifted again and not
  // only the panel.
  w.Tap({270, 100});
  EXPECT_EQ(probe->clicks, 2);
}

TEST(LocalAdNetwork, AFingerHeldWhenTheAdOpensIsTakenFromTheGame) {
  AdWorld w;
  coretest::LoadText(w.world,
                     R"({"objects": [{"name": "Game", "components": [{"type": "PointerProbe"}]}]})",
                     "held.json");
  auto* probe = w.world.FindFirst<PointerProbe>();
  w.Run(1);
  w.ads->LoadRewardedAd(kUnit);
  w.Run(1.5);
  // No release follows, so the finger stays down while the ad opens.
  w.finger.next = [](engine::Input& in) { in.PressPointer({100, 100}); };
  w.Run(0.2);
  ASSERT_TRUE(probe->held) << "the game drives with the finger";
  w.ads->ShowRewardedAd(kUnit);
  w.Run(0.2);
  EXPECT_FALSE(probe->held) << "the game still sees the finger under the ad";
  w.finger.next = [](engine::Input& in) { in.ReleasePointer(); };
  w.Run(0.2);
  EXPECT_EQ(w.ads->Showing(), engine::AdShowing::Rewarded)
      << "a press from before the ad closed it";
}

TEST(LocalAdNetwork, DrawsTheHouseAdOverEverythingAndABannerStripWhenNone) {
  AdWorld w;
  // A reference to the live list: each check below sees the quads of the latest frame.
  auto& quads = w.world.GetSystem<engine::Overlay2D>().quads;
  w.Run(1);
  w.ads->LoadRewardedAd(kUnit);
  w.ads->CreateBanner("banner-1", engine::BannerPosition::BottomCenter);
  w.Run(1.5);
  EXPECT_TRUE(w.ads->BannerShown());
  ASSERT_FALSE(quads.empty());
  // y grows upwards here, so a strip along the bottom has a small upper edge: below 960 * 0.2, or
  // 192.
  EXPECT_LT(quads.front().max.y, 960 * 0.2f) << "the banner lies along the bottom";
  EXPECT_GT(quads.front().max.x, 539);

  w.ads->ShowRewardedAd(kUnit);
  w.Run(0.1);
  ASSERT_FALSE(quads.empty());
  EXPECT_EQ(quads.front().min, engine::Vec2(0, 0));
  EXPECT_EQ(quads.front().max, engine::Vec2(540, 960)) << "the ad covers the whole screen";
  EXPECT_GT(std::count_if(quads.begin(), quads.end(), [](auto& q) { return q.textured; }), 10)
      << "no words on the ad";
  const engine::UiRect close = LocalAdNetwork::CloseButtonRect({540, 960});
  // The corners are compared exactly, which ties the button that is drawn to the rectangle
  // TapClose aims at.
  EXPECT_TRUE(std::any_of(quads.begin(), quads.end(), [&](auto& q) {
    return !q.textured && q.min == close.min && q.max == close.max;
  })) << "no close button";
  w.TapClose();
  w.Run(0.1);
  EXPECT_LT(quads.front().max.y, 960 * 0.2f) << "the panel is still drawn";
}

}  // namespace
