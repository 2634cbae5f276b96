// Background music the game switches on and off: it loops, fades in and out, and stops.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestKit.h"
#include "engine/audio/MusicLoop.h"
#include "engine/core/Object.h"
#include "engine/store/StoreSystem.h"

using audiotest::Frames;

namespace {

struct MusicScene {
  engine::World world;
  engine::MusicLoop* music;
  engine::AudioSource* source;

  // A half-second clip, fading over a quarter of a second to a level of 0.5.
  MusicScene() {
    engine::AudioSystem::Configure(world, {engine::AudioOutput::None, ""});
    engine::Object* o = world.CreateObject("Music");
    o->SetActive(false);
    music = o->AddComponent<engine::MusicLoop>();
    music->clip = audiotest::Tone(0.5f);
    music->volume = 0.5f;
    music->fadeSeconds = 0.25f;
    o->SetActive(true);
    source = o->GetComponent<engine::AudioSource>();
  }
};

TEST(MusicLoop, StartsWhenAskedLoopsPastItsClipAndStopsWhenAsked) {
  MusicScene s;
  ASSERT_NE(s.source, nullptr) << "the music brings its own source";
  Frames(s.world, 5);
  EXPECT_FALSE(s.music->IsPlaying()) << "silent until the game starts it";
  s.music->Play();
  EXPECT_TRUE(s.music->IsOn());
  Frames(s.world, 120);  // two seconds: four times round the clip
  EXPECT_TRUE(s.music->IsPlaying());
  EXPECT_TRUE(s.source->loop);
  EXPECT_LT(s.source->PlaybackTime(), 0.5f);
  EXPECT_FLOAT_EQ(s.source->volume, 0.5f);
  s.music->Stop();
  EXPECT_FALSE(s.music->IsOn());
  Frames(s.world, 20);  // a third of a second: the fade is over
  EXPECT_FALSE(s.music->IsPlaying());
  EXPECT_EQ(s.music->Level(), 0);
  // And again, from the top.
  s.music->Toggle();
  EXPECT_TRUE(s.music->IsOn());
  EXPECT_TRUE(s.music->IsPlaying());
  EXPECT_LT(s.source->PlaybackTime(), 0.05f);
}

TEST(MusicLoop, FadesInAndOutOverItsFadeTimeEvenWhileTheGameIsPaused) {
  MusicScene s;
  s.world.GetTime().timeScale = 0;
  s.music->Play();
  std::vector<float> rising;
  for (int i = 0; i < 18; ++i) {
    Frames(s.world, 1);
    rising.push_back(s.source->volume);
  }
  EXPECT_NEAR(rising[6], 0.5f * 7 / 15, 1e-4);  // 7 of the 15 frames of the fade
  EXPECT_FLOAT_EQ(rising[17], 0.5f);
  EXPECT_TRUE(std::is_sorted(rising.begin(), rising.end()));
  s.music->Stop();
  Frames(s.world, 7);
  EXPECT_NEAR(s.source->volume, 0.5f * 8 / 15, 1e-4);
  EXPECT_TRUE(s.music->IsPlaying()) << "still fading out";
  // Switched on again half-way down, it rises from where it was and never restarts.
  const float at = s.source->PlaybackTime();
  s.music->Play();
  Frames(s.world, 1);
  EXPECT_NEAR(s.source->volume, 0.5f * 9 / 15, 1e-4);
  EXPECT_NEAR(s.source->PlaybackTime(), std::fmod(at + 1 / 60.0f, 0.5f), 1e-3);
}

TEST(MusicLoop, ANewTuneGivenWhileTheOldOneFadesOutStartsFromItsTop) {
  MusicScene s;
  s.music->Play();
  Frames(s.world, 20);
  s.music->Stop();
  Frames(s.world, 3);
  auto tune = audiotest::Tone(0.8f);
  s.music->clip = tune;
  s.music->Play();
  EXPECT_EQ(s.source->clip, tune);
  EXPECT_LT(s.source->PlaybackTime(), 0.01f);
  EXPECT_TRUE(s.music->IsPlaying());
}

TEST(MusicLoop, PlaysOnAwakeWhenSetAndNotWithoutAClip) {
  MusicScene s;
  s.music->playOnAwake = true;
  s.music->Owner().SetActive(false);
  s.music->Owner().SetActive(true);
  EXPECT_TRUE(s.music->IsOn());
  Frames(s.world, 1);
  EXPECT_TRUE(s.music->IsPlaying());
  s.music->Owner().SetActive(false);
  s.music->playOnAwake = false;
  s.music->clip = nullptr;
  s.music->Owner().SetActive(true);
  s.music->Play();
  Frames(s.world, 1);
  EXPECT_FALSE(s.music->IsOn());
  EXPECT_FALSE(s.music->IsPlaying());
}

// The player's choice outlives the scene: kept under the store key, it decides at the next
// load whether the music starts, and the button's two faces show it.
TEST(MusicLoop, RemembersTheChoiceInTheStoreAndShowsItsSigns) {
  engine::World world;
  engine::AudioSystem::Configure(world, {engine::AudioOutput::None, ""});
  auto build = [&world]() {
    engine::Object* on = world.CreateObject("On");
    engine::Object* off = world.CreateObject("Off");
    engine::Object* o = world.CreateObject("Music");
    o->SetActive(false);
    auto* music = o->AddComponent<engine::MusicLoop>();
    music->clip = audiotest::Tone(0.5f);
    music->playOnAwake = true;
    music->storeKey = "Music";
    music->onSign = on;
    music->offSign = off;
    o->SetActive(true);
    return music;
  };
  engine::MusicLoop* music = build();
  Frames(world, 2);
  EXPECT_TRUE(music->IsOn()) << "nothing stored yet: it plays on awake";
  EXPECT_TRUE(world.Find("On")->ActiveSelf());
  EXPECT_FALSE(world.Find("Off")->ActiveSelf());
  EXPECT_FALSE(engine::StoreOf(world).HasKey("Music")) << "starting is no choice of the player's";
  music->Toggle();
  EXPECT_EQ(engine::StoreOf(world).GetInt("Music", -1), 0);
  EXPECT_FALSE(world.Find("On")->ActiveSelf());
  EXPECT_TRUE(world.Find("Off")->ActiveSelf());
  for (const char* name : {"On", "Off", "Music"}) world.Destroy(world.Find(name));
  Frames(world, 1);
  music = build();
  Frames(world, 2);
  EXPECT_FALSE(music->IsOn()) << "switched off before: stays off";
  EXPECT_TRUE(world.Find("Off")->ActiveSelf());
  music->Toggle();
  EXPECT_TRUE(music->IsOn());
  EXPECT_EQ(engine::StoreOf(world).GetInt("Music", -1), 1);
  EXPECT_TRUE(world.Find("On")->ActiveSelf());
}

}  // namespace
