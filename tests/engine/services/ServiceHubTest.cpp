// The hub's promise: service callbacks come between the game's calls, at the frame start
// after their due time; subscriptions end with their holder.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/services/ServiceEvent.h"
#include "engine/services/ServiceHub.h"

namespace {

// Checks when posted callbacks run and how long event handlers last. Work posted to the hub waits
// in a queue that World::Frame drains: what is due runs, and what those callbacks post waits for a
// later frame. Handlers live by their Subscription, and BoundTo ties an answer to an Object in a
// similar way.
TEST(ServiceHub, ACallbackNeverRunsInsideTheCallThatPostsItAndWaitsForItsDelay) {
  engine::World world;
  engine::ServiceHub& hub = engine::ServicesOf(world);
  std::vector<std::string> ran;
  hub.Post(0, [&] { ran.push_back("now"); });
  hub.Post(0.5, [&] { ran.push_back("later"); });
  hub.Post(0, [&] {
    ran.push_back("second");
    hub.Post(0, [&] { ran.push_back("posted from a callback"); });
  });
  EXPECT_TRUE(ran.empty());
  world.Frame(0.1f);
  EXPECT_EQ(ran, (std::vector<std::string>{"now", "second"}));
  world.Frame(0.1f);
  EXPECT_EQ(ran.back(), "posted from a callback") << "not within the same frame start";
  // These two frames bring the clock to about 0.4 s, short of the 0.5 s delay.
  for (int i = 0; i < 2; ++i) world.Frame(0.1f);
  EXPECT_EQ(ran.size(), 3u) << "ran before its delay";
  // Two frames, to about 0.6 s, so the result does not hang on how five steps of 0.1f round
  // against 0.5.
  world.Frame(0.1f);
  world.Frame(0.1f);
  EXPECT_EQ(ran.back(), "later");
  EXPECT_EQ(hub.PendingCount(), 0u);
}

TEST(ServiceHub, NewServicesDropWhatTheOldOnesHadPosted) {
  engine::World world;
  engine::ServiceHub& hub = engine::ServicesOf(world);
  bool ran = false;
  hub.Post(0, [&] { ran = true; });
  engine::ConfigureServices(world, engine::ServiceSettings{});
  world.Frame(0.1f);
  EXPECT_FALSE(ran);
}

TEST(ServiceHub, CallbacksDueTogetherRunInTheOrderOfTheirDueTimes) {
  engine::World world;
  engine::ServiceHub& hub = engine::ServicesOf(world);
  std::vector<int> ran;
  hub.Post(0.3, [&] { ran.push_back(3); });
  hub.Post(0.1, [&] { ran.push_back(1); });
  hub.Post(0.1, [&] { ran.push_back(2); });
  // One long frame makes all three due at once. The two due at 0.1 keep the order they were posted
  // in.
  world.Frame(1.0f);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(ServiceEvent, AHandlerStaysOnlyWhileItsSubscriptionLives) {
  engine::ServiceEvent<int> event;
  int seen = 0;
  {
    engine::Subscription a = event.Subscribe([&](int v) { seen += v; });
    engine::Subscription moved = std::move(a);
    event.Emit(1);
    EXPECT_EQ(event.HandlerCount(), 1u);
  }
  event.Emit(10);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(event.HandlerCount(), 0u);

  // A handler that ends another's subscription while the event runs.
  engine::Subscription second;
  // first is subscribed earlier and cuts off second during the emission; seen staying at 1 shows
  // that second is skipped in that same round.
  engine::Subscription first = event.Subscribe([&](int) { second.Reset(); });
  second = event.Subscribe([&](int v) { seen += v; });
  event.Emit(100);
  EXPECT_EQ(seen, 1);
}

TEST(ServiceEvent, BoundToDropsTheAnswerOnceItsOwnerIsGone) {
  engine::World world;
  engine::Object* owner = world.CreateObject("Owner");
  int calls = 0;
  auto done = engine::BoundTo(*owner, std::function<void(bool)>([&](bool) { ++calls; }));
  done(true);
  world.Destroy(owner);
  world.Frame(0.1f);
  done(true);
  EXPECT_EQ(calls, 1);
}

}  // namespace
