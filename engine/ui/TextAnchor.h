#pragma once
// Where a text block sits in its rect: vertical (upper, middle, lower) by horizontal (left,
// centre, right). Each line is aligned on its own.
#include "engine/ui/UiEnumField.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// 0 left, 0.5 centre, 1 right; 0 lower, 0.5 middle, 1 upper.
inline float HorizontalFraction(TextAnchor a) {
  return 0.5f * (static_cast<int>(a) % 3);
}
inline float VerticalFraction(TextAnchor a) {
  return 1 - 0.5f * (static_cast<int>(a) / 3);
}

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::array<std::string_view, 9> kNames{
      "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
      "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};
template <>
struct FieldTraits<TextAnchor> : NamedEnumTraits<TextAnchor> {};

}  // namespace engine
