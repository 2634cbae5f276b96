// Sources keep time the same way whether the sound is mixed into a file or goes nowhere.
#include <gtest/gtest.h>

#include <algorithm>

#include "AudioTestKit.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

using audiotest::FramesUntilSilent;
using audiotest::kFrame;
using audiotest::Tone;
using engine::AudioOutput;
using engine::AudioSource;
using engine::AudioSystem;
using engine::World;

namespace {

// Runs each test once per output, with a world already set up for it. The frame counts are the
// same for both, which is how the tests show that timekeeping does not depend on where the sound
// goes.
class EveryOutput : public ::testing::TestWithParam<AudioOutput::Kind> {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The name of a parameterised test contains a slash, which would turn the file name into a
    // path through a folder that does not exist.
    std::replace(name.begin(), name.end(), '/', '_');
    AudioSystem::Configure(world, {GetParam(), audiotest::TempPath("source-" + name + ".wav")});
    // If the output had fallen back to None, the Wav runs would pass without mixing anything. A
    // failed ASSERT in SetUp also keeps the test body from running.
    ASSERT_EQ(world.GetSystem<AudioSystem>().ActiveKind(), GetParam());
  }
  World world;
};

// Frames of 1/60 s hold 735 samples; a 0.5 s clip fills exactly 30 of them.
struct TimingCase {
  const char* name;
  float pitch;
  // The clip's 0.5 s is 30 frames at pitch 1. Dividing by the pitch gives 15 frames at 2 and 60 at
  // 0.5.
  int framesToEnd;
};

class OneShotTiming : public ::testing::TestWithParam<std::tuple<AudioOutput::Kind, TimingCase>> {};

TEST_P(OneShotTiming, EndsAfterItsLengthOverPitchAndIsPlayingTurnsFalse) {
  const auto [kind, c] = GetParam();
  World world;
  AudioSystem::Configure(world,
                         {kind, audiotest::TempPath(std::string("timing-") + c.name + ".wav")});
  // This source has no clip of its own: a one-shot brings its sound with it.
  AudioSource* s = audiotest::AddSource(world);
  s->pitch = c.pitch;
  s->PlayOneShot(Tone(0.5f));
  // True straight after the call, before any frame has run, so game code can ask in the same frame
  // in which it starts a sound.
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(FramesUntilSilent(world, *s), c.framesToEnd);
}

TEST_P(OneShotTiming, TheClipOfASourceEndsTheSameWay) {
  const auto [kind, c] = GetParam();
  World world;
  AudioSystem::Configure(world,
                         {kind, audiotest::TempPath(std::string("clip-") + c.name + ".wav")});
  AudioSource* s = audiotest::AddSource(world, Tone(0.5f));
  s->pitch = c.pitch;
  s->Play();
  EXPECT_EQ(FramesUntilSilent(world, *s), c.framesToEnd);
  // Once the clip has run out, the playback time is back at 0 and does not stay at the clip's end.
  EXPECT_EQ(s->PlaybackTime(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, OneShotTiming,
    ::testing::Combine(::testing::Values(AudioOutput::None, AudioOutput::WavFile),
                       ::testing::Values(TimingCase{"Pitch1", 1, 30}, TimingCase{"Pitch2", 2, 15},
                                         TimingCase{"PitchHalf", 0.5f, 60})),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so the output and
      // the pitch are joined without a separator.
      return std::string(std::get<0>(info.param) == AudioOutput::None ? "None" : "Wav") +
             std::get<1>(info.param).name;
    });

TEST_P(EveryOutput, ALoopingClipKeepsPlayingAndStopSilencesEverything) {
  AudioSource* s = audiotest::AddSource(world, Tone(0.1f));
  s->loop = true;
  s->Play();
  s->PlayOneShot(Tone(2));
  // One second takes the 0.1 s clip through ten rounds while the 2 s one-shot is only half done.
  // Both still sound when Stop is called, so it has to silence the two of them.
  audiotest::Frames(world, 60);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_GE(s->PlaybackTime(), 0.0f);
  EXPECT_LT(s->PlaybackTime(), 0.1f);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  // One more frame shows that neither sound comes back with the next update.
  audiotest::Frames(world, 1);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_P(EveryOutput, PauseHoldsThePlaceAndUnPauseGoesOnFromThere) {
  AudioSource* s = audiotest::AddSource(world, Tone(0.5f));
  s->Play();
  audiotest::Frames(world, 10);
  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  // The pause is longer than the whole clip of 30 frames. If time ran on during it, nothing would
  // be left, but 20 frames remain after the 10 already played.
  audiotest::Frames(world, 100);
  s->UnPause();
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(FramesUntilSilent(world, *s), 20);
}

TEST_P(EveryOutput, PlayRestartsTheClipButLeavesOneShotsAlone) {
  AudioSource* s = audiotest::AddSource(world, Tone(0.5f));
  s->PlayOneShot(Tone(0.5f));
  s->Play();
  audiotest::Frames(world, 20);
  s->Play();  // the clip starts over: 30 more frames; the one-shot ends after 10
  EXPECT_EQ(FramesUntilSilent(world, *s), 30);
}

// The list holds the very clips passed to PlayOneShot, compared by pointer, in the order they were
// started.
TEST_P(EveryOutput, OneShotsPlayingListsTheSoundingOnesOldestFirst) {
  AudioSource* s = audiotest::AddSource(world, Tone(1));
  auto shortTone = Tone(0.1f), longTone = Tone(0.5f);
  s->Play();
  s->PlayOneShot(longTone);
  s->PlayOneShot(shortTone);
  using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;
  EXPECT_EQ(s->OneShotsPlaying(), (Clips{longTone, shortTone})) << "the clip itself is no one-shot";
  // 12 frames are 0.2 s: the 0.1 s tone ended after 6, while the 0.5 s tone goes on until 30.
  audiotest::Frames(world, 12);
  EXPECT_EQ(s->OneShotsPlaying(), Clips{longTone});
  s->Stop();
  EXPECT_TRUE(s->OneShotsPlaying().empty());
}

TEST_P(EveryOutput, DisablingSilencesAndEnablingPlaysOnAwakeAgain) {
  AudioSource* s = audiotest::AddSource(world, Tone(1));
  s->playOnAwake = true;
  s->loop = true;
  // playOnAwake is set after the source was added, so the object is switched off and on again to
  // make it take effect.
  s->Owner().SetActive(false);
  s->Owner().SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  audiotest::Frames(world, 5);
  s->PlayOneShot(Tone(1));
  s->Owner().SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
  {
    // The capture has a block of its own, so it covers only the call on the disabled source and is
    // over before the object is switched on again.
    engine::LogCapture log;
    s->PlayOneShot(Tone(1));
    EXPECT_TRUE(log.Contains("not enabled")) << "a disabled source says why it stays silent";
  }
  s->Owner().SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  // Five frames had been played before the source was switched off. A time below one frame shows
  // that the clip starts from the beginning and does not resume.
  EXPECT_LT(s->PlaybackTime(), kFrame);
}

TEST_P(EveryOutput, ACopyOfASourcePlaysItsOwnSound) {
  AudioSource* s = audiotest::AddSource(world, Tone(0.5f));
  s->playOnAwake = true;
  s->volume = 0.3f;
  s->Play();
  audiotest::Frames(world, 10);
  // The original is 10 frames into its 30 when the copy is made, and playOnAwake starts the copy
  // from 0. The original therefore ends 20 frames later, and the copy has 10 left at that point.
  engine::Object* copy = world.Instantiate(s->Owner(), nullptr);
  auto* c = copy->GetComponent<AudioSource>();
  EXPECT_EQ(c->volume, 0.3f);
  EXPECT_EQ(c->clip, s->clip);
  EXPECT_TRUE(c->IsPlaying());
  EXPECT_EQ(FramesUntilSilent(world, *s), 20);
  EXPECT_TRUE(c->IsPlaying());
  EXPECT_EQ(FramesUntilSilent(world, *c), 10);
}

TEST_P(EveryOutput, MissingClipsAreSkippedWithAWordForPlay) {
  AudioSource* s = audiotest::AddSource(world);
  engine::LogCapture log;
  s->Play();
  s->PlayOneShot(nullptr);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(log.Contains("has no clip")) << "Play without a clip is a scene mistake worth a line";
  // Exactly one line: Play complains about the missing clip, while a null one-shot is skipped
  // without a word.
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_P(EveryOutput, SoundsThatEndedGiveTheirVoicesBack) {
  // Far more sources over the run than an output can sound at once (OpenAL Soft: 256);
  // each sound ends or goes with its object, so none is ever dropped.
  engine::LogCapture log;
  auto clip = Tone(0.05f);
  std::vector<AudioSource*> kept;
  for (int i = 0; i < 600; ++i) {
    AudioSource* s = audiotest::AddSource(world, clip);
    s->PlayOneShot(clip);
    s->Play();
    // Every third source is destroyed while its sounds have just begun, and the others play to
    // their end, so both ways of giving a voice back are used. Only survivors go into the list,
    // because pointers to destroyed sources must not be used later.
    if (i % 3 == 0)
      world.Destroy(&s->Owner());
    else
      kept.push_back(s);
    // The clip lasts 3 frames and each round runs one, so only a handful of the 1200 sounds
    // started here overlap. Voices that were not returned would pile up and bring on the warning
    // checked below.
    world.Frame(kFrame);
  }
  audiotest::Frames(world, 5);
  EXPECT_FALSE(log.Contains("too many sounds"));
  kept.front()->Play();  // a source that played long ago still plays
  EXPECT_TRUE(kept.front()->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Outputs, EveryOutput,
                         ::testing::Values(AudioOutput::None, AudioOutput::WavFile),
                         [](const auto& info) {
                           return info.param == AudioOutput::None ? "None" : "Wav";
                         });

// ---------------------------------------------------------------- choosing the output

TEST(AudioOutputChoice, AWorldNobodyConfiguredIsSilentButKeepsTime) {
  // No call to Configure: the world falls back to the silent output, and the 0.5 s clip still
  // takes its 30 frames.
  World world;
  AudioSource* s = audiotest::AddSource(world, Tone(0.5f));
  s->Play();
  EXPECT_EQ(world.GetSystem<AudioSystem>().ActiveKind(), AudioOutput::None);
  EXPECT_EQ(FramesUntilSilent(world, *s), 30);
}

TEST(AudioOutputChoice, ADeviceThatDoesNotOpenLeavesTheWorldSilentWithOneLine) {
  World world;
  engine::LogCapture log;
  AudioSystem::Configure(world, {AudioOutput::Device, ""});
  // Whether a device opens depends on the machine running the test, so both outcomes are accepted,
  // each with its own expectation about the log.
  const auto kind = world.GetSystem<AudioSystem>().ActiveKind();
  if (kind == AudioOutput::Device) {
    EXPECT_TRUE(log.Lines().empty());
  } else {
    EXPECT_EQ(kind, AudioOutput::None);
    EXPECT_TRUE(log.Contains("no sound device could be opened"));
  }
  AudioSource* s = audiotest::AddSource(world, Tone(0.2f));
  s->Play();
  // The frame count, 0.2 s x 60 = 12, is checked only for the silent output. With a real device
  // the test only makes sure that Play can be called.
  if (kind == AudioOutput::None) {
    EXPECT_EQ(FramesUntilSilent(world, *s), 12);
  }
}

TEST(AudioOutputChoice, AWavFileThatCannotBeWrittenIsRefusedByName) {
  World world;
  const std::string path = audiotest::TempPath("no-such-dir/out.wav");
  try {
    AudioSystem::Configure(world, {AudioOutput::WavFile, path});
    FAIL() << "configured an output into a missing folder";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  // The refused call leaves the world with the silent output, so a caller that catches the error
  // can carry on. An empty path is refused in the same way.
  EXPECT_EQ(world.GetSystem<AudioSystem>().ActiveKind(), AudioOutput::None);
  EXPECT_THROW(AudioSystem::Configure(world, {AudioOutput::WavFile, ""}), std::runtime_error);
}

TEST(AudioOutputChoice, SwitchingOutputsStopsWhatPlayedOnTheOldOne) {
  World world;
  AudioSystem::Configure(world, {AudioOutput::WavFile, audiotest::TempPath("switch.wav")});
  AudioSource* s = audiotest::AddSource(world, Tone(1));
  s->Play();
  audiotest::Frames(world, 3);
  AudioSystem::Configure(world, {AudioOutput::None, ""});
  // Sounds are not carried over to the new output, but the source stays usable: played again, the
  // 1 s clip takes its full 60 frames.
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  EXPECT_EQ(FramesUntilSilent(world, *s), 60);
  // Switching away has finished the file, so it can be read back while the world still exists.
  EXPECT_TRUE(audiotest::ReadWav(audiotest::TempPath("switch.wav")).valid);
}

TEST(AudioOutputChoice, AListenerIsAcceptedOnTheCamera) {
  World world;
  AudioSystem::Configure(world, {AudioOutput::WavFile, audiotest::TempPath("listener.wav")});
  engine::Object* cam = world.CreateObject("Camera");
  cam->AddComponent<engine::AudioListener>();
  cam->SetPosition({3, 4, 5});
  AudioSource* s = audiotest::AddSource(world, Tone(0.5f, 0.5f));
  s->Owner().SetPosition({-50, 0, 0});
  s->Play();
  audiotest::Frames(world, 30);
  // The listener goes before the recording ends, so a frame without one is run as well.
  world.Destroy(cam);
  audiotest::Frames(world, 1);
  // Changing the output completes the WAV file, so this has to come before it is read.
  AudioSystem::Configure(world, {AudioOutput::None, ""});
  // Sound is not positioned: wherever listener and source are, the clip is heard whole.
  EXPECT_NEAR(audiotest::ReadWav(audiotest::TempPath("listener.wav")).Peak(), 0.5f, 0.002f);
}

}  // namespace
