#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/Quote.h"

namespace engine::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;
using Json = nlohmann::json;
using Signal = std::vector<float>;

// ---------------------------------------------------------------- description keys

class Params {
 public:
  explicit Params(const Json& j) : j_(j) {
    if (!j.is_object()) Fail("a clip description must be an object");
  }

  [[noreturn]] static void Fail(const std::string& message) {
    throw std::invalid_argument(message);
  }

  double Number(const char* key, double fallback, double lo, double hi, bool openLo = false) {
    used_.insert(key);
    if (!j_.contains(key)) return fallback;
    const Json& v = j_[key];
    if (!v.is_number()) Fail(std::string("'") + key + "' must be a number");
    const double x = v.get<double>();
    if (!(x <= hi && x >= lo) || !std::isfinite(x) || (openLo && x == lo)) {
      std::ostringstream m;
      m << "'" << key << "' must be " << (openLo ? "above " : "from ") << lo
        << (openLo ? " and at most " : " to ") << hi << " (got " << x << ")";
      Fail(m.str());
    }
    return x;
  }

  std::string Text(const char* key, const std::string& fallback) {
    used_.insert(key);
    if (!j_.contains(key)) return fallback;
    if (!j_[key].is_string()) Fail(std::string("'") + key + "' must be a string");
    return j_[key].get<std::string>();
  }

  std::vector<double> Numbers(const char* key, std::vector<double> fallback) {
    used_.insert(key);
    if (!j_.contains(key)) return fallback;
    const Json& v = j_[key];
    if (!v.is_array() || v.empty()) Fail(std::string("'") + key + "' must be a list of numbers");
    std::vector<double> out;
    for (const Json& e : v) {
      if (!e.is_number()) Fail(std::string("'") + key + "' must be a list of numbers");
      out.push_back(e.get<double>());
    }
    return out;
  }

  bool Has(const char* key) const { return j_.contains(key); }

  // A list of lists of numbers (chords of semitones): at most `most` lists of 1 to `width`.
  std::vector<std::vector<double>> NumberLists(const char* key,
                                               std::vector<std::vector<double>> fallback,
                                               size_t most, size_t width) {
    used_.insert(key);
    if (!j_.contains(key)) return fallback;
    const Json& v = j_[key];
    const std::string shape = std::string("'") + key + "' must be a list of 1 to " +
                              std::to_string(most) + " lists of 1 to " + std::to_string(width) +
                              " numbers";
    if (!v.is_array() || v.empty() || v.size() > most) Fail(shape);
    std::vector<std::vector<double>> out;
    for (const Json& list : v) {
      if (!list.is_array() || list.empty() || list.size() > width) Fail(shape);
      out.emplace_back();
      for (const Json& e : list) {
        if (!e.is_number() || !std::isfinite(e.get<double>()) || std::fabs(e.get<double>()) > 48)
          Fail(std::string("'") + key + "' holds semitones from -48 to 48");
        out.back().push_back(e.get<double>());
      }
    }
    return out;
  }

  // Refuses keys no recipe read, so a misspelt key does not pass for a default.
  void CheckNoneLeft(const std::string& synth) const {
    for (auto& [key, value] : j_.items()) {
      if (key.rfind("//", 0) == 0 || key == "name" || used_.count(key)) continue;
      Fail("unknown key " + Quote(key) + " for synth " + Quote(synth));
    }
  }

 private:
  const Json& j_;
  std::set<std::string> used_;
};

struct Common {
  int rate;
  double seconds;
  double frequency;
  uint32_t seed;
  size_t Count() const { return std::max<size_t>(1, size_t(std::llround(seconds * rate))); }
  double T(size_t i) const { return double(i) / rate; }
};

// ---------------------------------------------------------------- building blocks

// Small deterministic generator, so a clip sounds the same on every platform.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
    if (state_ == 0) state_ = 1;
  }
  float Next() {  // uniform in [-1, 1]
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_ >> 8) / float(1 << 23) - 1.0f;
  }

 private:
  uint32_t state_;
};

// Band-pass with unit gain at its centre (RBJ cookbook); the centre may move per sample.
class BandPass {
 public:
  BandPass(int rate, double q) : rate_(rate), q_(q) {}
  float Run(float x, double centre) {
    const double w = kTwoPi * std::min(centre, rate_ * 0.45) / rate_;
    const double alpha = std::sin(w) / (2 * q_);
    const double a0 = 1 + alpha;
    const double b0 = alpha / a0, b2 = -alpha / a0;
    const double a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
    const double y = b0 * x + b2 * x2_ - a1 * y1_ - a2 * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return float(y);
  }

 private:
  int rate_;
  double q_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class LowPass {
 public:
  explicit LowPass(int rate) : rate_(rate) {}
  float Run(float x, double cutoff) {
    const double a = 1 - std::exp(-kTwoPi * cutoff / rate_);
    y_ += a * (x - y_);
    return float(y_);
  }

 private:
  int rate_;
  double y_ = 0;
};

// Rise over `attack` seconds and fall over the last `release` seconds, so no clip clicks.
float Edges(double t, double length, double attack, double release) {
  float g = 1;
  if (attack > 0 && t < attack) g = float(t / attack);
  if (release > 0 && t > length - release) g = std::min(g, float((length - t) / release));
  return std::max(g, 0.0f);
}

// A loop whose end runs into its start: the first `overlap` samples blend in the signal
// that followed the loop's end, so the seam is as smooth as the signal itself.
Signal CloseLoop(const Signal& longer, size_t n, size_t overlap) {
  Signal out(longer.begin(), longer.begin() + n);
  for (size_t i = 0; i < overlap && n + i < longer.size(); ++i) {
    const float w = float(i) / float(overlap);
    out[i] = longer[i] * w + longer[n + i] * (1 - w);
  }
  return out;
}

// Harmonics 1..count of a phase, with amplitude 1/k^tilt, none above `limit` Hz.
float Harmonics(double phase, double frequency, int count, double tilt, double limit) {
  float sum = 0;
  for (int k = 1; k <= count && k * frequency < limit; ++k)
    sum += float(std::sin(k * phase) / std::pow(k, tilt));
  return sum;
}

// ---------------------------------------------------------------- recipes

// Whole cycles per loop for every harmonic, so the hum repeats without a seam; a firing
// pulse and a low rumble give it the lumpy feel of an engine rather than an organ.
Signal Engine(const Common& c) {
  const size_t n = c.Count();
  const double cycles = std::max(1.0, std::round(c.frequency * n / c.rate));
  const double f = cycles * c.rate / n;
  const size_t overlap = std::min<size_t>(n / 4, size_t(c.rate * 0.05));
  Noise noise(c.seed);
  LowPass rumbleFilter(c.rate);
  Signal rumble(n + overlap);
  for (auto& r : rumble) r = rumbleFilter.Run(noise.Next(), f * 3);
  rumble = CloseLoop(rumble, n, overlap);
  Signal out(n);
  for (size_t i = 0; i < n; ++i) {
    const double phase = kTwoPi * f * double(i) / c.rate;
    const float pulse = float(0.6 + 0.4 * std::pow(0.5 + 0.5 * std::cos(phase), 3));
    const float tone = Harmonics(phase, f, 12, 0.7, c.rate * 0.4) +
                       0.35f * float(std::sin(3 * phase + 0.7));  // odd emphasis
    out[i] = tone * pulse + 6.0f * rumble[i] * pulse;
  }
  return out;
}

// Two narrow band-passes on noise, the centre wavering, plus a faint squeal tone.
Signal Skid(const Common& c) {
  const size_t n = c.Count();
  const size_t overlap = std::min<size_t>(n / 4, size_t(c.rate * 0.1));
  Noise noise(c.seed);
  BandPass a(c.rate, 7), b(c.rate, 7);
  Signal longer(n + overlap);
  double phase = 0;
  for (size_t i = 0; i < longer.size(); ++i) {
    const double t = c.T(i);
    const double centre =
        c.frequency * (1 + 0.06 * std::sin(kTwoPi * 3.1 * t) + 0.03 * std::sin(kTwoPi * 7.3 * t));
    phase += kTwoPi * centre / c.rate;
    longer[i] = b.Run(a.Run(noise.Next(), centre), centre) + 0.08f * float(std::sin(phase));
  }
  return CloseLoop(longer, n, overlap);
}

// A bright noise burst that darkens as it decays, a dropping thump under it, and a few
// late rattles of debris.
Signal Crash(const Common& c) {
  const size_t n = c.Count();
  Noise noise(c.seed);
  LowPass body(c.rate);
  BandPass rattle(c.rate, 3);
  std::vector<double> debris;
  for (int k = 0; k < 6; ++k) debris.push_back(c.seconds * (0.12 + 0.5 * (noise.Next() + 1) / 2));
  Signal out(n);
  double thumpPhase = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = c.T(i);
    const double cutoff = 300 + 6000 * std::exp(-t * 6);
    float x = body.Run(noise.Next(), cutoff) * float(std::exp(-t * 4.5)) * 2.5f;
    thumpPhase += kTwoPi * c.frequency * (1 + 1.5 * std::exp(-t * 20)) / c.rate;
    x += float(std::sin(thumpPhase) * std::exp(-t * 10)) * 0.9f;
    float bits = 0;
    for (double start : debris)
      if (t >= start) bits += float(std::exp(-(t - start) * 45));
    x += rattle.Run(noise.Next(), 2500) * bits * 1.5f;
    out[i] = x * Edges(t, c.seconds, 0.002, 0.02);
  }
  return out;
}

float Chime(double t, double frequency) {
  const double p = kTwoPi * frequency * t;
  return float(std::sin(p) + 0.35 * std::sin(2 * p) + 0.12 * std::sin(3 * p) +
               0.08 * std::sin(5.4 * p) * std::exp(-t * 30));  // a touch of bell clang
}

// The first tone is short, the second, a fourth above, rings out.
Signal Coin(const Common& c) {
  const size_t n = c.Count();
  const double split = std::min(0.075, c.seconds * 0.3);
  Signal out(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = c.T(i);
    float x;
    if (t < split)
      x = Chime(t, c.frequency) * Edges(t, split, 0.002, 0.006);
    else
      x = Chime(t - split, c.frequency * 4.0 / 3.0) * float(std::exp(-(t - split) * 6));
    out[i] = x * Edges(t, c.seconds, 0.002, 0.015);
  }
  return out;
}

// An exponential rise from `frequency` to `to`, buzzy, with a whoosh that follows it.
Signal Boost(const Common& c, double to) {
  const size_t n = c.Count();
  Noise noise(c.seed);
  BandPass whoosh(c.rate, 2);
  Signal out(n);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = c.T(i);
    const double f = c.frequency * std::pow(to / c.frequency, t / c.seconds);
    phase += kTwoPi * f / c.rate;
    const float buzz = Harmonics(phase, f, 10, 1.0, c.rate * 0.4);
    const float air = whoosh.Run(noise.Next(), f * 2.5) * 2.0f;
    out[i] = (0.6f * buzz + air) * Edges(t, c.seconds, 0.04, c.seconds * 0.35);
  }
  return out;
}

struct Formant {
  double centre, width, gain;
};

// Loudness of a harmonic at `hz` through the vowel's formants.
double VowelGain(const std::vector<Formant>& formants, double hz) {
  double g = 0.015;
  for (const Formant& f : formants) {
    const double d = (hz - f.centre) / f.width;
    g += f.gain / (1 + d * d);
  }
  return g;
}

// Pitch of the cry relative to its base: up a little, then falling away.
double CryContour(double u) {
  if (u < 0.2) return 1.0 + 0.3 * std::sin(u / 0.2 * kTwoPi / 4);
  return 1.3 - 0.55 * (1 - std::cos((u - 0.2) / 0.8 * kTwoPi / 2)) / 2;
}

// A voiced "ah": harmonics of a gliding pitch shaped by the formants of the vowel, a
// little vibrato and breath.
Signal Cry(const Common& c, bool female) {
  const double scale = female ? 1.17 : 1.0;
  const std::vector<Formant> ah = {
      {730 * scale, 90, 1.0}, {1090 * scale, 110, 0.5}, {2440 * scale, 170, 0.25}};
  const size_t n = c.Count();
  Noise noise(c.seed);
  BandPass breath(c.rate, 4);
  Signal out(n);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = c.T(i);
    const double vibrato = t > 0.12 ? 0.02 * std::sin(kTwoPi * 5.5 * t) : 0;
    const double f = c.frequency * (CryContour(t / c.seconds) + vibrato);
    phase += kTwoPi * f / c.rate;
    double x = 0;
    for (int k = 1; k * f < std::min(5000.0, c.rate * 0.45); ++k)
      x += std::sin(k * phase) * VowelGain(ah, k * f) / std::sqrt(k);
    x += breath.Run(noise.Next(), ah[1].centre) * 0.15;
    out[i] = float(x) * Edges(t, c.seconds, 0.04, c.seconds * 0.4);
  }
  return out;
}

// Plucked notes in even steps; each rings until the end, the last one longest.
Signal Jingle(const Common& c, const std::vector<double>& notes) {
  const size_t n = c.Count();
  const double step = c.seconds / double(notes.size() + 1);
  Signal out(n, 0.0f);
  for (size_t k = 0; k < notes.size(); ++k) {
    const double f = c.frequency * std::pow(2.0, notes[k] / 12.0);
    const size_t first = size_t(std::llround(k * step * c.rate));
    const double overtones = f * 3 < c.rate * 0.45 ? 1 : 0;  // keep high notes clean
    for (size_t i = first; i < n; ++i) {
      const double t = double(i - first) / c.rate;
      const double p = kTwoPi * f * t;
      const double pluck =
          std::sin(p) + overtones * (0.5 * std::sin(2 * p) + 0.25 * std::sin(3 * p));
      out[i] += float(pluck * std::exp(-t * 5)) * Edges(t, 1e9, 0.003, 0);
    }
  }
  for (size_t i = 0; i < n; ++i) out[i] *= Edges(c.T(i), c.seconds, 0, 0.02);
  return out;
}

Signal Tone(const Common& c, double fade) {
  const size_t n = c.Count();
  Signal out(n);
  for (size_t i = 0; i < n; ++i)
    out[i] = float(std::sin(kTwoPi * c.frequency * c.T(i))) * Edges(c.T(i), c.seconds, fade, fade);
  return out;
}

Signal WhiteNoise(const Common& c) {
  const size_t n = c.Count();
  Noise noise(c.seed);
  Signal out(n);
  for (size_t i = 0; i < n; ++i) out[i] = noise.Next() * Edges(c.T(i), c.seconds, 0.005, 0.005);
  return out;
}

// ---------------------------------------------------------------- music

// Cheap band-limited-enough voices for a long clip: a triangle (soft, for pads and bass) and
// a pulse (brighter, for the arpeggio), from a phase in cycles.
float Triangle(double cycles) {
  const double x = cycles - std::floor(cycles);
  return float(x < 0.5 ? 4 * x - 1 : 3 - 4 * x);
}
float Pulse(double cycles) {
  const double x = cycles - std::floor(cycles);
  return x < 0.3 ? 1.0f : -0.43f;
}

// Adds a note to a loop: `voice` at `f` Hz from sample `first` for `length` samples, with a
// quick attack and an exponential decay; what runs past the loop's end wraps to its start,
// so the loop has no seam.
template <class Voice>
void AddNote(Signal& out, int rate, size_t first, size_t length, double f, float level,
             double decay, Voice voice) {
  const size_t n = out.size();
  const size_t attack = size_t(0.006 * rate), release = size_t(0.01 * rate);
  const double fall = std::exp(-decay / rate), cyclesPerSample = f / rate;
  double env = level;
  for (size_t k = 0; k < length; ++k, env *= fall) {
    double g = env;
    if (k < attack) g *= double(k) / double(attack);
    if (k + release > length) g *= double(length - k) / double(release);
    out[(first + k) % n] += float(g) * voice(cyclesPerSample * double(k));
  }
}

// A short percussive hit: a falling sine for the kick, filtered noise for snare and hat.
void AddDrum(Signal& out, int rate, size_t first, double seconds, double pitch, float tone,
             float noiseLevel, Noise& noise) {
  const size_t n = out.size(), length = size_t(seconds * rate);
  double phase = 0;
  for (size_t k = 0; k < length; ++k) {
    const double t = double(k) / rate;
    phase += kTwoPi * pitch * (1 + 2.5 * std::exp(-t * 40)) / rate;
    const float env = float(std::exp(-t * 5 / seconds));
    out[(first + k) % n] += env * (tone * float(std::sin(phase)) + noiseLevel * noise.Next());
  }
}

// A loop of bars, one chord a bar of four beats: a soft pad holding the chord, the root as a
// bass on every beat, the chord played up and down in eighths an octave higher, and a light
// beat (kick on one and three, snare on two and four, hats on the eighths). The clip lasts
// exactly its bars, so it repeats in time.
Signal Music(Common& c, double tempo, const std::vector<std::vector<double>>& chords, float drums,
             float arpeggio) {
  const double beat = 60.0 / tempo;
  c.seconds = beat * 4 * double(chords.size());
  const size_t n = c.Count();
  const size_t beatSamples = size_t(std::llround(beat * c.rate));
  Signal out(n, 0.0f);
  Noise noise(c.seed);
  auto at = [&](size_t bar, double beats) {
    return size_t(std::llround((bar * 4 + beats) * beat * c.rate));
  };
  auto pitch = [&](double semitones) { return c.frequency * std::pow(2.0, semitones / 12.0); };
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    const auto& chord = chords[bar];
    for (double note : chord)
      AddNote(out, c.rate, at(bar, 0), beatSamples * 4, pitch(note + 12), 0.16f, 0.4, Triangle);
    for (int b = 0; b < 4; ++b)
      AddNote(out, c.rate, at(bar, b), beatSamples, pitch(chord[0] - 12), 0.5f, 3, Triangle);
    for (int e = 0; e < 8 && arpeggio > 0; ++e) {
      // Up the chord and back down, an octave above the pad.
      const size_t steps = chord.size() * 2;
      const size_t i = size_t(e) % std::max<size_t>(steps, 1);
      const double note = i < chord.size() ? chord[i] : chord[steps - 1 - i];
      AddNote(out, c.rate, at(bar, e * 0.5), beatSamples / 2, pitch(note + 24), 0.14f * arpeggio, 6,
              Pulse);
    }
    for (int b = 0; b < 4 && drums > 0; ++b) {
      if (b % 2 == 0) {
        AddDrum(out, c.rate, at(bar, b), 0.18, 55, 0.9f * drums, 0.05f * drums, noise);
      } else {
        AddDrum(out, c.rate, at(bar, b), 0.14, 180, 0.15f * drums, 0.4f * drums, noise);
      }
      for (int h = 0; h < 2; ++h)
        AddDrum(out, c.rate, at(bar, b + h * 0.5), 0.04, 0, 0, 0.12f * drums, noise);
    }
  }
  return out;
}

// ---------------------------------------------------------------- the table

// Reads a recipe's own keys into `c` and gives back what makes the sound from them, so a
// description is checked whole before (and without) any sample is made.
using Maker = std::function<Signal()>;

struct Recipe {
  double seconds;
  std::function<Maker(Common&, Params&)> read;
};

double Frequency(Common& c, Params& p, double fallback) {
  return c.frequency = p.Number("frequency", fallback, 0, c.rate * 0.45, true);
}

Maker ReadCry(Common& c, Params& p) {
  const std::string voice = p.Text("voice", "male");
  if (voice != "male" && voice != "female")
    Params::Fail("'voice' must be \"male\" or \"female\" (got \"" + voice + "\")");
  const bool female = voice == "female";
  Frequency(c, p, female ? 290 : 140);
  return [c, female] { return Cry(c, female); };
}

// A recipe that takes no key beyond "frequency".
template <Signal (*Make)(const Common&)>
Recipe Plain(double seconds, double frequency) {
  return {seconds, [frequency](Common& c, Params& p) -> Maker {
            Frequency(c, p, frequency);
            return [c] { return Make(c); };
          }};
}

const std::map<std::string, Recipe>& Recipes() {
  using P = Params;
  static const std::map<std::string, Recipe> table = {
      {"engine", Plain<Engine>(1.0, 55)},
      {"skid", Plain<Skid>(1.0, 1100)},
      {"crash", Plain<Crash>(0.8, 70)},
      {"coin", Plain<Coin>(0.45, 988)},
      {"boost",
       {0.7,
        [](Common& c, P& p) -> Maker {
          Frequency(c, p, 180);
          const double to = p.Number("to", 1400, 0, c.rate * 0.45, true);
          return [c, to] { return Boost(c, to); };
        }}},
      {"cry", {0.7, ReadCry}},
      {"jingle",
       {1.0,
        [](Common& c, P& p) -> Maker {
          Frequency(c, p, 523.25);
          std::vector<double> notes = p.Numbers("notes", {0, 4, 7, 12});
          return [c, notes] { return Jingle(c, notes); };
        }}},
      {"tone",
       {0.5,
        [](Common& c, P& p) -> Maker {
          Frequency(c, p, 440);
          const double fade = p.Number("fade", 0.005, 0, c.seconds / 2);
          return [c, fade] { return Tone(c, fade); };
        }}},
      {"noise", {0.5, [](Common& c, P&) -> Maker { return [c] { return WhiteNoise(c); }; }}},
      {"music",
       {0,
        [](Common& c, P& p) -> Maker {
          if (p.Has("seconds"))
            P::Fail("'seconds' is not for \"music\": its length is its bars at its tempo");
          Frequency(c, p, 130.81);
          const double tempo = p.Number("tempo", 112, 40, 240);
          const auto chords =
              p.NumberLists("chords", {{0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}}, 16, 6);
          if (double(chords.size()) * 4 * 60 / tempo > 30)
            P::Fail("music longer than 30 seconds: fewer 'chords' or a faster 'tempo'");
          const float drums = float(p.Number("drums", 0.5, 0, 1));
          const float arpeggio = float(p.Number("arpeggio", 0.6, 0, 1));
          c.seconds = 60.0 / tempo * 4 * double(chords.size());  // the clip's length is known up front
          return [c, tempo, chords, drums, arpeggio]() mutable {
            return Music(c, tempo, chords, drums, arpeggio);
          };
        }}},
  };
  return table;
}

std::string RecipeNames() {
  std::string names;
  for (auto& [name, recipe] : Recipes()) names += (names.empty() ? "" : ", ") + name;
  return names;
}

std::vector<int16_t> ToPcm(const Signal& s, double volume) {
  float peak = 0;
  for (float x : s) peak = std::max(peak, std::fabs(x));
  const double gain = peak > 0 ? volume / peak : 0;
  std::vector<int16_t> pcm(s.size());
  for (size_t i = 0; i < s.size(); ++i)
    pcm[i] = int16_t(std::clamp<long>(std::lround(s[i] * gain * 32767.0), -32767, 32767));
  return pcm;
}

}  // namespace

Prepared Prepare(const nlohmann::json& desc) {
  Params p(desc);
  const std::string synth = p.Text("synth", "");
  if (synth.empty()) Params::Fail("'synth' is missing (one of " + RecipeNames() + ")");
  auto it = Recipes().find(synth);
  if (it == Recipes().end())
    Params::Fail("unknown synth " + Quote(synth) + " (one of " + RecipeNames() + ")");
  const Recipe& r = it->second;

  Common c{};
  c.rate = int(p.Number("rate", 44100, 22050, 44100));
  if (c.rate != 44100 && c.rate != 22050) Params::Fail("'rate' must be 44100 or 22050");
  c.seconds = r.seconds > 0 ? p.Number("seconds", r.seconds, 0, 30, true) : 0;
  c.seed = uint32_t(p.Number("seed", 1, 0, 1e9));
  const double volume = p.Number("volume", 0.8, 0, 1);
  Maker make = r.read(c, p);
  p.CheckNoneLeft(synth);

  Prepared out;
  out.rate = c.rate;
  out.count = c.Count();
  out.render = [make = std::move(make), volume] { return ToPcm(make(), volume); };
  return out;
}

Rendered Render(const nlohmann::json& desc) {
  Prepared prepared = Prepare(desc);
  return {prepared.render(), prepared.rate};
}

}  // namespace engine::synth
