#pragma once
// Keyframed local position, rotation (Euler degrees) and scale of objects below the
// animated one, by relative path. Scene files declare clips under
// "assets": {"animationClips": {"<name>": {...}}}:
//
//   {"wrap": "loop", "length": 1.0, "curves": [
//     {"path": "Hips/LegL", "rotation": [[0, 30, 0, 0], [0.5, -30, 0, 0], [1, 30, 0, 0]]},
//     {"path": "", "position": [[0, 0, 0, 0], [1, 0, 0.1, 0]]}]}
//
// Each key is [time, x, y, z]; times rise strictly and start at 0 or later. "path" "" is the
// animated object itself. "wrap": "loop" (the default; time wraps at the length), "once"
// (plays to the end, holds that pose and stops), "clampForever" (holds the last key and
// keeps playing). "length" defaults to the last key's time. The clip's name (the asset's
// name, or "name" in an inline description) is what Play and CrossFade look for.
// Rotations are interpolated per Euler angle, as written, so a key pair 0 -> 360 spins a
// wheel a whole turn instead of standing still.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"  // complete before the field list

namespace engine {

class AnimationClip : public Asset {
 public:
  static constexpr const char* kAssetKind = "animationClips";
  enum class Wrap { Loop, Once, ClampForever };

  struct Key {
    float time;
    Vec3 value;
  };
  // One animated object: the keys of each property it animates (empty = not animated).
  struct Curve {
    std::string path;
    std::vector<Key> position, rotation, scale;
  };

  static std::shared_ptr<AnimationClip> FromJson(const Json& desc, LoadContext& ctx);
  // The same format outside a scene; throws std::invalid_argument on a bad description.
  static std::shared_ptr<AnimationClip> Parse(const Json& desc);

  float length = 0;
  Wrap wrap = Wrap::Loop;
  std::vector<Curve> curves;

  // The clip's own time for a play time (wrapped or clamped by the wrap mode).
  float LocalTime(double playTime) const;
  // A property's value at clip time t (keys held before the first and after the last).
  static Vec3 Sample(const std::vector<Key>& keys, float t);
};

}  // namespace engine
