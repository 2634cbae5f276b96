#pragma once
// A flat coloured shape filling its object's rect: a rectangle (with rounded corners of
// `cornerRadius`), a disc or ellipse, or an icon shape (heart, star, a triangle pointing up
// that turns into an arrow). With `lineWidth` above 0 only an outline that wide is drawn. A
// filled image shows only part of it: a sweep clockwise from 12 o'clock through `fillAmount`
// of a turn (radial), or a share of its width from the left (horizontal) or of its height from
// the bottom (vertical). Lengths are in reference units.
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Overlay2D.h"
#include "engine/ui/UiEnumField.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Radial360, Horizontal, Vertical };

template <>
struct EnumNames<ImageType> {
  static constexpr std::array<std::string_view, 2> kNames{"Simple", "Filled"};
};
template <>
struct FieldTraits<ImageType> : NamedEnumTraits<ImageType> {};
template <>
struct EnumNames<FillMethod> {
  static constexpr std::array<std::string_view, 3> kNames{"Radial360", "Horizontal", "Vertical"};
};
template <>
struct FieldTraits<FillMethod> : NamedEnumTraits<FillMethod> {};
template <>
struct EnumNames<QuadShape> {
  static constexpr std::array<std::string_view, 5> kNames{"Rect", "Ellipse", "Heart", "Star",
                                                          "Triangle"};
};
template <>
struct FieldTraits<QuadShape> : NamedEnumTraits<QuadShape> {};

class Image : public Component {
 public:
  Color color{1, 1, 1, 1};
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;  // 0..1, used when filled
  QuadShape shape = QuadShape::Rect;
  float cornerRadius = 0;
  float lineWidth = 0;

  // "type" names the component in scene files, so the image type is "imageType" there.
  static void Fields(FieldList<Image>& f) {
    f.Add("color", &Image::color).Add("imageType", &Image::type);
    f.Add("fillMethod", &Image::fillMethod);
    f.Add("fillAmount", &Image::fillAmount);
    f.Add("shape", &Image::shape);
    f.Add("cornerRadius", &Image::cornerRadius, AtLeast(0));
    f.Add("lineWidth", &Image::lineWidth, AtLeast(0));
  }
};

}  // namespace engine
