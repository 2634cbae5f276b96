/*
 * Turns a scene's font description, or the default DejaVu paths, into a Font holding a regular and
 * a bold face. FromJson checks the keys, resolves the paths and hands them to Open, which takes
 * both faces from FontFace::Open, so fonts naming the same file share one face. Open throws on a
 * bad file; FromJson passes that message to the load context, while Default logs it and yields
 * null.
 */
#include "engine/ui/Font.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/AssetsDir.h"
#include "engine/core/Log.h"

namespace engine {

DASHPILE_ASSET(Font)

namespace {

std::string AssetPath(const std::string& path) {
  // An empty path stays empty, since joining it would name the assets folder itself.
  if (path.empty() || std::filesystem::path(path).is_absolute()) return path;
  return (std::filesystem::path(engine::AssetsDir()) / path).string();
}

std::string StringKey(const Json& desc, const char* key, const char* fallback, LoadContext& ctx) {
  if (!desc.contains(key)) return fallback;
  if (!desc[key].is_string()) ctx.Fail(std::string("'") + key + "' must be a file path");
  return AssetPath(desc[key].get<std::string>());
}

}  // namespace

std::shared_ptr<Font> Font::FromJson(const Json& desc, LoadContext& ctx) {
  if (!desc.is_object()) ctx.Fail("a font is described by an object");
  // Keys that start with "//" pass as notes; "a//b" is still refused.
  for (auto& [key, value] : desc.items())
    if (key != "regular" && key != "bold" && key != "pointSampling" && key.rfind("//", 0) != 0)
      ctx.Fail("unknown font key '" + key + "' (regular, bold, pointSampling)");
  const std::string regular = StringKey(desc, "regular", kDejaVuSans, ctx);
  const std::string bold = StringKey(desc, "bold", kDejaVuSansBold, ctx);
  bool pointSampling = false;
  if (desc.contains("pointSampling")) {
    if (!desc["pointSampling"].is_boolean()) ctx.Fail("'pointSampling' must be true or false");
    pointSampling = desc["pointSampling"].get<bool>();
  }
  std::shared_ptr<Font> font;
  try {
    font = Open(regular, bold);
  } catch (const std::runtime_error& e) {
    ctx.Fail(e.what());
  }
  font->SetPointSampling(pointSampling);
  return font;
}

std::shared_ptr<Font> Font::Open(const std::string& regularPath, const std::string& boldPath) {
  auto font = std::make_shared<Font>();
  font->regular_ = FontFace::Open(regularPath);
  font->bold_ = FontFace::Open(boldPath);
  return font;
}

std::shared_ptr<Font> Font::Default() {
  // Built once, on the first call; a null result is kept too, so a failure is not retried.
  static const std::shared_ptr<Font> font = [] {
    try {
      auto f = Open(kDejaVuSans, kDejaVuSansBold);
      f->name = "DejaVu Sans";
      return f;
    } catch (const std::runtime_error& e) {
      LogLine("UI text cannot be drawn: ", e.what(), " (install fonts-dejavu-core)");
      return std::shared_ptr<Font>();
    }
  }();
  return font;
}

}  // namespace engine
