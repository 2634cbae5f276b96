// Synthesised clips: each recipe has the length, level and character it names; bad
// descriptions are refused with the key and the problem.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "AudioTestKit.h"
#include "engine/core/SceneError.h"
#include "engine/core/SceneLoader.h"

using engine::AudioClip;
using engine::Json;

namespace {

using Samples = std::vector<int16_t>;

double Rms(const Samples& s, double from, double to, int rate) {
  // Seconds become sample indexes: 0.6 to 0.8 s at 44100 Hz is 26460 up to, not including, 35280.
  // The end is cut to the clip's length, and the divisor below is at least 1, so an empty stretch
  // gives 0 instead of 0/0.
  const size_t a = size_t(from * rate), b = std::min(s.size(), size_t(to * rate));
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / double(std::max<size_t>(1, b - a))) / 32767.0;
}

// The strongest period of a stretch, by normalised autocorrelation; the shortest lag that
// comes close to the best, so that a multiple of the period does not win.
double Fundamental(const Samples& s, double from, double seconds, int rate, double lo = 60,
                   double hi = 2000) {
  // Each lag is scored by how well the stretch matches itself shifted by that many samples, from
  // about -1 to 1 whatever the loudness. The limits on frequency set the lags tried: 60 to 2000 Hz
  // at 44100 Hz means lags 735 down to 22.
  const size_t a = size_t(from * rate), n = size_t(seconds * rate);
  std::vector<double> r;
  const int minLag = int(rate / hi), maxLag = int(rate / lo);
  for (int lag = minLag; lag <= maxLag; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = a; i < a + n && i + lag < s.size(); ++i) {
      xy += double(s[i]) * s[i + lag];
      xx += double(s[i]) * s[i];
      yy += double(s[i + lag]) * s[i + lag];
    }
    // A silent stretch has no energy to divide by and scores 0.
    r.push_back(xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0);
  }
  const double best = *std::max_element(r.begin(), r.end());
  // The first loop stops at the earliest lag within 90% of the best, the second climbs from there
  // to the local top. For 440 Hz the period is about 100 samples; lag 200 matches about as well,
  // but 100 is reached first.
  size_t i = 0;
  while (r[i] < 0.9 * best) ++i;
  while (i + 1 < r.size() && r[i + 1] > r[i]) ++i;
  // Lags are whole samples, so results come in steps that widen with pitch: near 988 Hz, lags 45
  // and 44 give 980 and 1002. Tolerances in the tests have to leave room for this.
  return double(rate) / (minLag + int(i));
}

double RisingCrossingsPerSecond(const Samples& s, int rate) {
  int n = 0;
  // A plain wave goes from negative to non-negative once per cycle, so the count per second
  // approximates its frequency.
  for (size_t i = 1; i < s.size(); ++i) n += s[i - 1] < 0 && s[i] >= 0;
  return n * double(rate) / double(s.size());
}

// A loop's end runs into its start as smoothly as neighbouring samples follow each other.
bool LoopsWithoutASeam(const Samples& s) {
  // The yardstick is the root mean square of the steps between neighbours; the jump from last
  // sample to first may be up to four times that. At least two samples are needed, or the division
  // is by zero.
  double steps = 0;
  for (size_t i = 1; i < s.size(); ++i) steps += std::pow(double(s[i]) - s[i - 1], 2);
  const double typical = std::sqrt(steps / double(s.size() - 1));
  return std::abs(double(s.front()) - s.back()) <= 4 * typical;
}

// Sudden rises of loudness in 10 ms steps: where notes start.
int Onsets(const Samples& s, int rate) {
  int onsets = 0;
  double last = 0;
  for (double t = 0; t + 0.01 < double(s.size()) / rate; t += 0.01) {
    const double now = Rms(s, t, t + 0.01, rate);
    // The floor of 0.05 keeps tiny rises in near silence from counting. Above it a step must be
    // over 1.6 times the one before: 0.10 to 0.17 is an onset, 0.10 to 0.15 is not. As `last`
    // starts at 0, a loud first step counts too.
    onsets += now > 0.05 && now > 1.6 * last;
    last = now;
  }
  return onsets;
}

// One row of the table: a JSON description, the length it should give, and checks on the samples
// that are particular to that synth.
struct Recipe {
  const char* name;
  const char* desc;
  double seconds;
  std::function<void(const Samples&, int rate)> character;
};

class EachRecipe : public ::testing::TestWithParam<Recipe> {};

TEST_P(EachRecipe, HasItsLengthItsPeakAndItsCharacter) {
  const Recipe& r = GetParam();
  auto clip = AudioClip::Synthesize(Json::parse(r.desc));
  EXPECT_EQ(clip->Rate(), 44100);
  // Rounded, not truncated, because a product such as 0.45 * 44100 may land just below the whole
  // number 19845.
  EXPECT_EQ(long(clip->Samples().size()), std::lround(r.seconds * 44100));
  EXPECT_NEAR(clip->Length(), r.seconds, 1e-4);
  // No row sets a volume or rate, so 0.8 and 44100 are the defaults under test. The tolerance is
  // one step of a 16-bit sample.
  EXPECT_NEAR(clip->Peak(), 0.8f, 1.0f / 32767);
  r.character(clip->Samples(), clip->Rate());
}

INSTANTIATE_TEST_SUITE_P(
    Table, EachRecipe,
    ::testing::Values(
        Recipe{"EngineHumsLowAndLoops", R"({"synth": "engine"})", 1.0,
               [](const Samples& s, int rate) {
                 // The default search range would fail here. A 55 Hz period is about 802 samples,
                 // beyond the 735 that a floor of 60 Hz allows. A slow wave also resembles itself
                 // at very short lags: a 55 Hz sine scores about 0.98 at lag 22 and would be taken
                 // for 2000 Hz, hence the ceiling of 400.
                 EXPECT_NEAR(Fundamental(s, 0.2, 0.1, rate, 30, 400), 55, 2);
                 EXPECT_TRUE(LoopsWithoutASeam(s));
               }},
        Recipe{"SkidSquealsAroundItsFrequencyAndLoops",
               R"({"synth": "skid", "seconds": 0.6, "frequency": 1400})", 0.6,
               [](const Samples& s, int rate) {
                 EXPECT_NEAR(RisingCrossingsPerSecond(s, rate), 1400, 200);
                 EXPECT_TRUE(LoopsWithoutASeam(s));
               }},
        Recipe{"CrashBurstsAndDecays", R"({"synth": "crash"})", 0.8,
               [](const Samples& s, int rate) {
                 EXPECT_LT(Rms(s, 0.6, 0.8, rate), 0.1 * Rms(s, 0, 0.2, rate));
               }},
        Recipe{"CoinRisesAFourth", R"({"synth": "coin"})", 0.45,
               [](const Samples& s, int rate) {
                 // The two windows, 0.01 to 0.06 s and 0.12 to 0.22 s, lie on either side of the
                 // change of note. A fourth is a ratio of 4/3, so the second note is about 1317
                 // Hz.
                 EXPECT_NEAR(Fundamental(s, 0.01, 0.05, rate), 988, 15);
                 EXPECT_NEAR(Fundamental(s, 0.12, 0.1, rate), 988 * 4.0 / 3, 20);
               }},
        Recipe{"BoostSweepsUp", R"({"synth": "boost", "seconds": 1, "to": 1200})", 1.0,
               [](const Samples& s, int rate) {
                 // The sweep is exponential, and the window from 0.05 to 0.09 s is centred on 0.07
                 // of its one second: 180 * (1200/180)^0.07 is about 206 Hz.
                 EXPECT_NEAR(Fundamental(s, 0.05, 0.04, rate), 180 * std::pow(1200 / 180.0, 0.07),
                             15);
                 // The same curve gives about 562 Hz at 0.6 s, so 500 leaves a margin.
                 EXPECT_GT(Fundamental(s, 0.6, 0.03, rate), 500);
               }},
        Recipe{"JinglePlaysItsNotes", R"({"synth": "jingle", "notes": [0, 5, 9]})", 1.0,
               [](const Samples& s, int rate) {
                 EXPECT_EQ(Onsets(s, rate), 3);
                 EXPECT_NEAR(Fundamental(s, 0.01, 0.05, rate), 523.25, 8);
               }},
        Recipe{"ToneIsItsFrequency", R"({"synth": "tone", "frequency": 300, "seconds": 0.25})",
               0.25,
               [](const Samples& s, int rate) {
                 // A quarter second of 300 Hz holds 75 cycles. A crossing lost at the edge leaves
                 // 74, which reads as 296 and is still within the tolerance.
                 EXPECT_NEAR(RisingCrossingsPerSecond(s, rate), 300, 4);
               }},
        Recipe{"MusicLastsItsBarsAtItsTempoAndLoops",
               R"({"synth": "music", "tempo": 120, "chords": [[0, 4, 7], [5, 9]]})", 4.0,
               [](const Samples& s, int rate) {
                 // The expected 4 s comes from two chords of four beats each, at 0.5 s a beat for
                 // tempo 120.
                 EXPECT_TRUE(LoopsWithoutASeam(s));
                 // A beat in each half second: the second bar as busy as the first.
                 EXPECT_GE(Onsets(s, rate), 6);
               }},
        Recipe{"NoiseIsBroad", R"({"synth": "noise", "seconds": 0.3})", 0.3,
               [](const Samples& s, int rate) {
                 // Independent random samples go from negative to non-negative about one time in
                 // four, some 11000 times a second at this rate; a low-pitched or heavily smoothed
                 // sound would stay far below 8000.
                 EXPECT_GT(RisingCrossingsPerSecond(s, rate), 8000);
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipSynth, MaleCriesAreLowerThanFemaleOnesAndGlide) {
  auto male = AudioClip::Synthesize({{"synth", "cry"}, {"voice", "male"}});
  auto female = AudioClip::Synthesize({{"synth", "cry"}, {"voice", "female"}, {"seed", 4}});
  const int rate = male->Rate();
  // Each 40 ms window holds about six periods of a 150 Hz voice, short enough that the glide
  // hardly blurs the pitch.
  const double maleStart = Fundamental(male->Samples(), 0.03, 0.04, rate);
  const double maleEnd = Fundamental(male->Samples(), 0.5, 0.04, rate);
  const double femaleStart = Fundamental(female->Samples(), 0.03, 0.04, rate);
  EXPECT_NEAR(maleStart, 150, 25);
  EXPECT_GT(femaleStart, 1.6 * maleStart);
  EXPECT_LT(maleEnd, 0.85 * maleStart) << "a cry falls away";
  EXPECT_NEAR(male->Length(), 0.7, 1e-4);
}

TEST(ClipSynth, SameDescriptionSameSamplesAndTheSeedVariesTheNoise) {
  const Json desc = {{"synth", "skid"}, {"seconds", 0.2}};
  // Each Synthesize call returns its own clip, so this compares two separate results and not one
  // with itself.
  EXPECT_EQ(AudioClip::Synthesize(desc)->Samples(), AudioClip::Synthesize(desc)->Samples());
  Json other = desc;
  other["seed"] = 7;
  EXPECT_NE(AudioClip::Synthesize(desc)->Samples(), AudioClip::Synthesize(other)->Samples());
}

TEST(ClipSynth, VolumeSetsThePeakAndRateTheSampleCount) {
  auto clip = AudioClip::Synthesize(
      {{"synth", "coin"}, {"volume", 0.3}, {"rate", 22050}, {"seconds", 0.5}});
  EXPECT_EQ(clip->Rate(), 22050);
  // 0.5 s at 22050 Hz.
  EXPECT_EQ(clip->Samples().size(), 11025u);
  EXPECT_NEAR(clip->Peak(), 0.3f, 1.0f / 32767);
  // Zero volume must give exact silence, so no tolerance is allowed.
  EXPECT_EQ(AudioClip::Synthesize({{"synth", "tone"}, {"volume", 0}})->Peak(), 0.0f);
}

// `message` needs to be only a part of the exception's text, so a row can pin down the key and the
// problem without the full wording.
struct BadClip {
  const char* name;
  const char* desc;
  const char* message;
};

class BadClipDescription : public ::testing::TestWithParam<BadClip> {};

TEST_P(BadClipDescription, IsRefusedNamingTheProblem) {
  try {
    // Samples is never called: a bad description must be refused by Synthesize itself. Any
    // exception other than invalid_argument escapes the catch and fails the test.
    AudioClip::Synthesize(Json::parse(GetParam().desc));
    FAIL() << "synthesised a bad description";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// Some limits depend on other keys. The frequency cap is 0.45 of the rate, 9922.5 at 22050 Hz, so
// 12000 is refused there. Six chords at tempo 40 last 6 * 4 * 1.5 = 36 s, over the limit of 30,
// though the tempo alone is allowed.
INSTANTIATE_TEST_SUITE_P(
    Table, BadClipDescription,
    ::testing::Values(
        BadClip{"NoSynth", R"({"seconds": 1})", "'synth' is missing (one of boost, coin"},
        BadClip{"UnknownSynth", R"({"synth": "horn"})", "unknown synth 'horn' (one of"},
        BadClip{"ZeroSeconds", R"({"synth": "tone", "seconds": 0})", "'seconds' must be above 0"},
        BadClip{"TooLong", R"({"synth": "tone", "seconds": 31})", "(got 31)"},
        BadClip{"SecondsNotANumber", R"({"synth": "tone", "seconds": "1"})",
                "'seconds' must be a number"},
        BadClip{"AboveHalfTheRate", R"({"synth": "tone", "frequency": 12000, "rate": 22050})",
                "'frequency' must be above 0 and at most 9922.5"},
        BadClip{"LoudnessAboveOne", R"({"synth": "coin", "volume": 1.5})",
                "'volume' must be from 0 to 1"},
        BadClip{"OddRate", R"({"synth": "coin", "rate": 32000})", "'rate' must be 44100 or 22050"},
        BadClip{"MisspeltKey", R"({"synth": "engine", "frequncy": 60})",
                "unknown key 'frequncy' for synth 'engine'"},
        BadClip{"KeyOfAnotherRecipe", R"({"synth": "noise", "frequency": 60})",
                "unknown key 'frequency' for synth 'noise'"},
        BadClip{"UnknownVoice", R"({"synth": "cry", "voice": "child"})",
                "'voice' must be \"male\" or \"female\""},
        BadClip{"NotesNotNumbers", R"({"synth": "jingle", "notes": ["C", "E"]})",
                "'notes' must be a list of numbers"},
        BadClip{"MusicWithSeconds", R"({"synth": "music", "seconds": 4})",
                "'seconds' is not for \"music\""},
        BadClip{"MusicWithoutChords", R"({"synth": "music", "chords": []})",
                "'chords' must be a list of 1 to 16 lists of 1 to 6 numbers"},
        BadClip{"MusicChordNotAList", R"({"synth": "music", "chords": [0, 4, 7]})",
                "'chords' must be a list of"},
        BadClip{"MusicFarNote", R"({"synth": "music", "chords": [[0, 100]]})",
                "'chords' holds semitones from -48 to 48"},
        BadClip{"MusicTooFast", R"({"synth": "music", "tempo": 300})", "'tempo' must be from 40"},
        BadClip{"MusicTooLong",
                R"({"synth": "music", "tempo": 40, "chords": [[0], [0], [0], [0], [0], [0]]})",
                "music longer than 30 seconds"},
        BadClip{"NotAnObject", R"(["tone"])", "must be an object"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipSynth, ASceneWithABadClipIsRefusedNamingTheFileAndTheClip) {
  const std::string path = audiotest::TempPath("bad-clip.json");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // scene is loaded.
  std::ofstream(path) << R"({"assets": {"clips": {"Horn": {"synth": "horn"}}}, "objects": []})";
  engine::World world;
  try {
    world.LoadSceneFile(path);
    FAIL() << "loaded a scene with a bad clip";
  } catch (const engine::SceneError& e) {
    // The error must carry three things at once: the file, the clip's path within it, and the
    // reason that Synthesize gives for the same mistake.
    const std::string m = e.what();
    EXPECT_NE(m.find("bad-clip.json"), std::string::npos) << m;
    EXPECT_NE(m.find("assets/clips/Horn"), std::string::npos) << m;
    EXPECT_NE(m.find("unknown synth 'horn'"), std::string::npos) << m;
  }
}

TEST(ClipSynth, ScenesDeclareClipsByNameAndInline) {
  const std::string path = audiotest::TempPath("clips.json");
  std::ofstream(path) << R"({
    "assets": {"clips": {"Coin": {"synth": "coin"}}},
    "objects": [{"name": "Car", "components": [
      {"type": "AudioSource", "clip": {"synth": "engine", "seconds": 0.5}, "loop": true,
       "volume": 0.4}]},
      {"name": "Stage", "components": [{"type": "AudioSource", "clip": "Coin",
       "playOnAwake": false}]}]})";
  engine::World world;
  world.LoadSceneFile(path);
  auto* car = world.Find("Car")->GetComponent<engine::AudioSource>();
  auto* stage = world.Find("Stage")->GetComponent<engine::AudioSource>();
  // No frame has run yet, so loading the scene is enough to start a source that leaves playOnAwake
  // at its default.
  EXPECT_TRUE(car->IsPlaying()) << "plays on awake";
  EXPECT_NEAR(car->clip->Length(), 0.5f, 1e-4);
  EXPECT_EQ(car->volume, 0.4f);
  EXPECT_FALSE(stage->IsPlaying());
  // A clip given by name is the declared asset, and it takes its key under "clips" as its own
  // name.
  EXPECT_EQ(stage->clip, world.Assets()["clips"]["Coin"]);
  EXPECT_EQ(stage->clip->name, "Coin");
}

}  // namespace
