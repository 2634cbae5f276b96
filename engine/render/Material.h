#pragma once
// How a surface looks: a colour (alpha below 1 draws it blended) and an optional emission that
// is added to the lit colour (it glows in the dark; fog still covers it). Materials are shared:
// every renderer that points at one shows a change to it. Scene files: "assets": {"materials":
// {"Red": {"color": [1, 0, 0], "emission": [0, 0, 0]}}} or inline in a field.
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"

namespace engine {

class Material : public Asset {
 public:
  static constexpr const char* kAssetKind = "materials";
  static std::shared_ptr<Material> FromJson(const Json& desc, LoadContext& ctx);
  static std::shared_ptr<Material> Make(Color color, Color emission = {0, 0, 0, 1});

  Color color{1, 1, 1, 1};
  Color emission{0, 0, 0, 1};  // rgb added to the lit colour

  bool Transparent() const { return color.a < 0.999f; }
};

}  // namespace engine
