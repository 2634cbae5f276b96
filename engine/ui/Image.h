#pragma once
// A flat coloured rectangle filling its object's rect. A filled image shows only part of
// it: a sweep clockwise from 12 o'clock through `fillAmount` of a turn (radial), or a share
// of its width from the left (horizontal) or of its height from the bottom (vertical).
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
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

class Image : public Component {
 public:
  Color color{1, 1, 1, 1};
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;  // 0..1, used when filled

  // "type" names the component in scene files, so the image type is "imageType" there.
  static void Fields(FieldList<Image>& f) {
    f.Add("color", &Image::color).Add("imageType", &Image::type);
    f.Add("fillMethod", &Image::fillMethod);
    f.Add("fillAmount", &Image::fillAmount);
  }
};

}  // namespace engine
