// The WAV output: exactly the frames' time of sound, mixed at the sources' volumes, in a file
// that is valid however the world ends.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestKit.h"
#include "engine/core/Object.h"

using audiotest::kFrame;
using audiotest::ReadWav;
using audiotest::TempPath;
using audiotest::Tone;
using engine::AudioOutput;
using engine::AudioSource;
using engine::AudioSystem;
using engine::World;

namespace {

// The output limiter's look-ahead (1 ms at the output rate), with room to spare.
constexpr size_t kLookAhead = 64;

// Runs `frames` frames of one looping clip at `volume`; the world ends without a Close.
audiotest::Wav LoopRun(const std::string& file, float volume, int frames) {
  const std::string path = TempPath(file);
  {
    World world;
    AudioSystem::Configure(world, {AudioOutput::WavFile, path});
    AudioSource* s = audiotest::AddSource(world, Tone(0.25f));
    s->loop = true;
    s->volume = volume;
    s->Play();
    audiotest::Frames(world, frames);
  }
  return ReadWav(path);
}

long ExpectedSamples(int frames) {
  return std::lround(frames * double(kFrame) * AudioSystem::kOutputRate);
}

TEST(WavOutput, HoldsExactlyTheFramesTimeAndHalfVolumeHalvesThePeak) {
  const int frames = 90;
  const audiotest::Wav full = LoopRun("loop-full.wav", 1.0f, frames);
  const audiotest::Wav half = LoopRun("loop-half.wav", 0.5f, frames);
  ASSERT_TRUE(full.valid) << full.problem;
  ASSERT_TRUE(half.valid) << half.problem;
  EXPECT_EQ(full.channels, 1);
  EXPECT_EQ(full.bits, 16);
  EXPECT_EQ(full.rate, AudioSystem::kOutputRate);
  EXPECT_EQ(long(full.samples.size()), ExpectedSamples(frames));
  EXPECT_EQ(half.samples.size(), full.samples.size());
  // The clip's own peak is 0.8; at volume 1 the mix reproduces it.
  EXPECT_NEAR(full.Peak(), 0.8f, 0.002f);
  EXPECT_NEAR(half.Peak() / full.Peak(), 0.5f, 0.005f);
  // Looping: the last frame still sounds.
  EXPECT_NEAR(full.Peak(full.samples.size() - 735), 0.8f, 0.01f);
}

TEST(WavOutput, TheSameRunWritesTheSameFile) {
  auto run = [](const std::string& file) {
    const std::string path = TempPath(file);
    {
      World world;
      AudioSystem::Configure(world, {AudioOutput::WavFile, path});
      AudioSource* engineHum = audiotest::AddSource(
          world, engine::AudioClip::Synthesize({{"synth", "engine"}, {"seconds", 0.5}}));
      engineHum->loop = true;
      engineHum->Play();
      auto crash = engine::AudioClip::Synthesize({{"synth", "crash"}});
      for (int f = 0; f < 80; ++f) {
        engineHum->pitch = 1 + f / 80.0f;
        if (f % 25 == 0) engineHum->PlayOneShot(crash, 0.7f);
        world.Frame(kFrame);
      }
    }
    return ReadWav(path).samples;
  };
  const auto a = run("same-a.wav");
  ASSERT_EQ(long(a.size()), ExpectedSamples(80));
  EXPECT_EQ(a, run("same-b.wav"));
}

TEST(WavOutput, VolumeAndPitchWrittenWhilePlayingAreHeardFromThatFrameOn) {
  const std::string path = TempPath("live-change.wav");
  {
    World world;
    AudioSystem::Configure(world, {AudioOutput::WavFile, path});
    AudioSource* s = audiotest::AddSource(world, Tone(1));
    s->loop = true;
    s->Play();
    audiotest::Frames(world, 30);
    s->volume = 0.25f;
    s->pitch = 2;
    audiotest::Frames(world, 30);
  }
  const audiotest::Wav w = ReadWav(path);
  ASSERT_TRUE(w.valid) << w.problem;
  // The output limiter looks a few samples ahead, so what was mixed comes out that much later.
  const size_t split = 30 * 735 + kLookAhead;
  EXPECT_NEAR(w.Peak(0, split), 0.8f, 0.002f);
  // The mixer ramps a new volume across the frame it arrives in, so it does not click.
  EXPECT_LT(w.Peak(split + 600, split + 735), 0.4f);
  EXPECT_NEAR(w.Peak(split + 735), 0.2f, 0.002f);
  // Pitch 2 doubles the tone: count rising zero crossings in 0.2 s of each half.
  auto crossings = [&](size_t from) {
    int n = 0;
    for (size_t i = from + 1; i < from + 8820; ++i) n += w.samples[i - 1] < 0 && w.samples[i] >= 0;
    return n;
  };
  EXPECT_NEAR(crossings(0), 88, 1);
  EXPECT_NEAR(crossings(split + 735), 176, 1);
}

TEST(WavOutput, OneShotsMixOverTheClipAtTheirOwnScale) {
  const std::string path = TempPath("one-shot-scale.wav");
  {
    World world;
    AudioSystem::Configure(world, {AudioOutput::WavFile, path});
    AudioSource* s = audiotest::AddSource(world);
    s->volume = 0.5f;
    s->PlayOneShot(Tone(0.25f), 0.5f);  // 0.8 × 0.5 × 0.5
    audiotest::Frames(world, 30);
    s->PlayOneShot(Tone(0.25f));  // 0.8 × 0.5
    audiotest::Frames(world, 30);
  }
  const audiotest::Wav w = ReadWav(path);
  ASSERT_TRUE(w.valid) << w.problem;
  EXPECT_NEAR(w.Peak(0, 15 * 735), 0.2f, 0.002f);
  EXPECT_NEAR(w.Peak(15 * 735 + kLookAhead, 30 * 735), 0.0f, 0.0001f)
      << "silence after the first ends";
  EXPECT_NEAR(w.Peak(30 * 735), 0.4f, 0.002f);
}

TEST(WavOutput, TheFileIsValidWhileTheRunGoesOnAndAfterClose) {
  const std::string path = TempPath("running.wav");
  World world;
  AudioSystem::Configure(world, {AudioOutput::WavFile, path});
  AudioSource* s = audiotest::AddSource(world, Tone(0.5f));
  s->Play();
  audiotest::Frames(world, 60);
  // Brought up to date at every whole second: a killed run leaves a readable file.
  const audiotest::Wav during = ReadWav(path);
  ASSERT_TRUE(during.valid) << during.problem;
  EXPECT_EQ(long(during.samples.size()), ExpectedSamples(60));
  audiotest::Frames(world, 10);
  AudioSystem& audio = world.GetSystem<AudioSystem>();
  EXPECT_EQ(audio.WavSamples(), ExpectedSamples(70));
  audio.Close();
  EXPECT_EQ(audio.ActiveKind(), AudioOutput::None);
  const audiotest::Wav closed = ReadWav(path);
  ASSERT_TRUE(closed.valid) << closed.problem;
  EXPECT_EQ(long(closed.samples.size()), ExpectedSamples(70));
  audiotest::Frames(world, 10);  // silent now; the file is left alone
  EXPECT_EQ(ReadWav(path).samples.size(), closed.samples.size());
}

TEST(WavOutput, SoundRunsOnRealTimeWhileTheGameIsPaused) {
  const std::string path = TempPath("paused.wav");
  World world;
  AudioSystem::Configure(world, {AudioOutput::WavFile, path});
  world.GetTime().timeScale = 0;
  AudioSource* s = audiotest::AddSource(world, Tone(0.5f));
  s->Play();
  EXPECT_EQ(audiotest::FramesUntilSilent(world, *s), 30);
  EXPECT_EQ(world.GetSystem<AudioSystem>().WavSamples(), ExpectedSamples(30));
}

}  // namespace

namespace {

// A flung rider bounces on frame after frame, each bounce asking for the same thud: heard once
// at the loudest scale asked for, not stacked into a peak; later it sounds again, alongside.
TEST(WavOutput, TheSameClipAskedForAgainAtOnceSoundsOnceAtTheLargerScale) {
  const std::string path = TempPath("retrigger.wav");
  {
    World world;
    AudioSystem::Configure(world, {AudioOutput::WavFile, path});
    AudioSource* s = audiotest::AddSource(world);
    auto thud = Tone(1);
    s->PlayOneShot(thud, 0.25f);
    s->PlayOneShot(thud, 0.5f);
    audiotest::Frames(world, 1);
    s->PlayOneShot(thud, 0.5f);  // the next frame: still the same bounce
    EXPECT_EQ(s->OneShotsPlaying().size(), 1u);
    audiotest::Frames(world, 29);
    s->PlayOneShot(thud, 0.5f);  // half a second on: a bounce of its own
    EXPECT_EQ(s->OneShotsPlaying().size(), 2u);
    audiotest::Frames(world, 10);
  }
  const audiotest::Wav w = ReadWav(path);
  ASSERT_TRUE(w.valid) << w.problem;
  EXPECT_NEAR(w.Peak(0, 30 * 735), 0.4f, 0.002f) << "one voice at the larger scale";
  EXPECT_GT(w.Peak(31 * 735, 40 * 735), 0.5f) << "the later bounce sounds over the first";
}

}  // namespace
