/*
 * Turns a clip's JSON description into keyframe curves and reads values back out of them at play
 * time. FromJson asks the world's ClipLibrary first and parses only on a miss, keeping the result
 * for later loads. The parse helpers reject bad input by throwing std::invalid_argument, which
 * FromJson passes on as a load failure. Playback is two calls: LocalTime maps a play time into the
 * clip, then Sample interpolates one property's keys there.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/anim/ClipLibrary.h"
#include "engine/core/Quote.h"

namespace engine {

DASHPILE_ASSET(AnimationClip)

namespace {

[[noreturn]] void Fail(const std::string& message) {
  throw std::invalid_argument(message);
}

// The list returned is never empty and its times rise strictly. Sample depends on both: it reads
// the first and last key unchecked and divides by the gap between neighbours.
std::vector<AnimationClip::Key> ParseKeys(const Json& j, const std::string& where) {
  if (!j.is_array() || j.empty()) Fail(where + ": expected a list of [time, x, y, z] keys");
  std::vector<AnimationClip::Key> keys;
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& k = j[i];
    const std::string at = where + " key " + std::to_string(i);
    if (!k.is_array() || k.size() != 4 ||
        !std::all_of(k.begin(), k.end(), [](const Json& v) { return v.is_number(); }))
      Fail(at + ": expected [time, x, y, z]");
    // Written as a negated <= so that NaN fails too; the bound lies just under the largest float,
    // so the narrowing below cannot overflow.
    for (const Json& v : k)
      if (!(std::fabs(v.get<double>()) <= 3.4e38)) Fail(at + ": expected finite numbers");
    const float time = k[0].get<float>();
    if (time < 0) Fail(at + ": time below 0");
    // Compared after narrowing to float, so two times that differ only as doubles count as equal
    // and are refused.
    if (!keys.empty() && time <= keys.back().time) Fail(at + ": times must rise");
    keys.push_back({time, Vec3(k[1].get<float>(), k[2].get<float>(), k[3].get<float>())});
  }
  return keys;
}

AnimationClip::Curve ParseCurve(const Json& j, size_t index) {
  const std::string where = "curve " + std::to_string(index);
  if (!j.is_object()) Fail(where + ": expected an object");
  AnimationClip::Curve c;
  for (auto& [key, value] : j.items()) {
    // A key that begins with "//" is a note in the description and is skipped.
    if (key.rfind("//", 0) == 0) continue;
    if (key == "path") {
      if (!value.is_string()) Fail(where + ": 'path' must be a string");
      c.path = value.get<std::string>();
    } else if (key == "position") {
      c.position = ParseKeys(value, where + " position");
    } else if (key == "rotation") {
      c.rotation = ParseKeys(value, where + " rotation");
    } else if (key == "scale") {
      c.scale = ParseKeys(value, where + " scale");
    } else {
      Fail(where + ": unknown key " + Quote(key) + " (path, position, rotation, scale)");
    }
  }
  return c;
}

AnimationClip::Wrap ParseWrap(const Json& j) {
  if (!j.is_string()) Fail("'wrap' must be \"loop\", \"once\" or \"clampForever\"");
  const std::string w = j.get<std::string>();
  if (w == "loop") return AnimationClip::Wrap::Loop;
  if (w == "once") return AnimationClip::Wrap::Once;
  if (w == "clampForever") return AnimationClip::Wrap::ClampForever;
  Fail("unknown wrap " + Quote(w) + " (loop, once, clampForever)");
}

// Keys rise in time, so the last key of each list is its latest; curves without keys give 0.
float LastKeyTime(const std::vector<AnimationClip::Curve>& curves) {
  float last = 0;
  for (const auto& c : curves)
    for (const auto* keys : {&c.position, &c.rotation, &c.scale})
      if (!keys->empty()) last = std::max(last, keys->back().time);
  return last;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& desc, LoadContext& ctx) {
  ClipLibrary& library = ctx.GetWorld().GetSystem<ClipLibrary>();
  const std::shared_ptr<const Json> document = ctx.Document();
  if (auto kept = library.Find(desc, document)) return kept;
  try {
    auto clip = Parse(desc);
    library.Keep(desc, document, clip);
    return clip;
  } catch (const std::invalid_argument& e) {
    ctx.Fail(std::string("animation clip: ") + e.what());
  }
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(const Json& desc) {
  if (!desc.is_object()) Fail("an animation clip must be an object");
  auto clip = std::make_shared<AnimationClip>();
  bool hasLength = false;
  for (auto& [key, value] : desc.items()) {
    if (key.rfind("//", 0) == 0) continue;
    if (key == "name") {
      if (!value.is_string()) Fail("'name' must be a string");
      clip->name = value.get<std::string>();
    } else if (key == "wrap") {
      clip->wrap = ParseWrap(value);
    } else if (key == "length") {
      if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= 3.4e38))
        Fail("'length' must be a number >= 0");
      clip->length = value.get<float>();
      hasLength = true;
    } else if (key == "curves") {
      if (!value.is_array()) Fail("'curves' must be a list");
      for (size_t i = 0; i < value.size(); ++i) clip->curves.push_back(ParseCurve(value[i], i));
    } else {
      Fail("unknown key " + Quote(key) + " (name, wrap, length, curves)");
    }
  }
  // A written length wins even if it is shorter than the keys: with length 1 and keys up to 2, the
  // keys after 1 are never reached.
  if (!hasLength) clip->length = LastKeyTime(clip->curves);
  return clip;
}

float AnimationClip::LocalTime(double playTime) const {
  // Also keeps fmod from dividing by zero, which would give NaN.
  if (length <= 0) return 0;
  if (wrap == Wrap::Loop) {
    // fmod keeps the sign of the play time, which runs backwards under a negative Animator speed.
    // With length 2, a time of 5 gives 1, and -0.5 gives -0.5, then 1.5.
    const double t = std::fmod(playTime, double(length));
    return float(t < 0 ? t + length : t);
  }
  return float(std::clamp(playTime, 0.0, double(length)));
}

Vec3 AnimationClip::Sample(const std::vector<Key>& keys, float t) {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The two returns above leave t strictly between the first and last key, so both neighbours
  // exist. With keys at 0, 0.5 and 1, t = 0.6 finds next = 1 and prev = 0.5, so u = 0.2.
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const Key& k) { return time < k.time; });
  auto prev = next - 1;
  const float u = (t - prev->time) / (next->time - prev->time);
  return Lerp(prev->value, next->value, u);
}

}  // namespace engine
