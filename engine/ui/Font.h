#pragma once
// The typeface a text is drawn with: a regular and a bold face, and whether its glyph texture
// is sampled point by point (crisp, blocky pixels) or filtered. The sampling can change at
// any time; the next frame draws with it.
//
// Scene form, under "assets": {"fonts": {"UI": {"regular": "...ttf", "bold": "...ttf",
// "pointSampling": false}}}; every key is optional, the faces default to DejaVu Sans.
// A path that is not absolute is taken from the assets folder.
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"
#include "engine/ui/FontFace.h"

namespace engine {

class Font : public Asset {
 public:
  static constexpr const char* kAssetKind = "fonts";
  static constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kDejaVuSansBold =
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  static std::shared_ptr<Font> FromJson(const Json& desc, LoadContext& ctx);
  // Throws std::runtime_error naming the file that cannot be read.
  static std::shared_ptr<Font> Open(const std::string& regularPath, const std::string& boldPath);
  // DejaVu Sans, shared by every text that names no font. Null (after one log line) when the
  // DejaVu files are missing; texts then draw nothing.
  static std::shared_ptr<Font> Default();

  const FontFace& Face(bool bold) const { return bold ? *bold_ : *regular_; }
  bool PointSampling() const { return pointSampling_; }
  void SetPointSampling(bool on) { pointSampling_ = on; }

 private:
  std::shared_ptr<FontFace> regular_, bold_;
  bool pointSampling_ = false;
};

}  // namespace engine
