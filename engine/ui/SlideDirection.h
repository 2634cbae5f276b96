#pragma once
// The way a slider or scroll bar grows: its value runs from the first-named edge to the other.
#include "engine/core/Math.h"
#include "engine/ui/UiEnumField.h"
#include "engine/ui/UiRect.h"

namespace engine {

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SlideDirection> {
  static constexpr std::array<std::string_view, 4> kNames{"LeftToRight", "RightToLeft",
                                                          "BottomToTop", "TopToBottom"};
};
template <>
struct FieldTraits<SlideDirection> : NamedEnumTraits<SlideDirection> {};

inline int SlideAxis(SlideDirection d) {
  return d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft ? 0 : 1;
}
inline bool SlideReversed(SlideDirection d) {
  return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom;
}
// Where `point` lies along `area` in the direction, 0 at the start edge, 1 at the end
// (not clamped).
inline float SlideFraction(SlideDirection d, const UiRect& area, Vec2 point) {
  const int axis = SlideAxis(d);
  const float length = area.max[axis] - area.min[axis];
  if (length <= 0) return 0;
  const float t = (point[axis] - area.min[axis]) / length;
  return SlideReversed(d) ? 1 - t : t;
}

}  // namespace engine
