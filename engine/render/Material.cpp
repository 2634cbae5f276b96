/*
 * Creates shared materials, either from a JSON description, checked key by key, or directly from
 * two colours.
 */
#include "engine/render/Material.h"

#include "engine/core/Quote.h"

namespace engine {

std::shared_ptr<Material> Material::FromJson(const Json& desc, LoadContext& ctx) {
  if (!desc.is_object()) ctx.Fail("a material is described by an object with a \"color\"");
  auto m = std::make_shared<Material>();
  // An absent key keeps the Material default, opaque white without emission. A key starting with
  // "//" is skipped as a comment, and an unknown one fails the load.
  for (auto& [key, value] : desc.items()) {
    if (key == "color") {
      FieldTraits<Color>::Load(value, m->color, ctx);
    } else if (key == "emission") {
      FieldTraits<Color>::Load(value, m->emission, ctx);
    } else if (key.rfind("//", 0) != 0) {
      ctx.Fail("material: unknown key " + Quote(key) + " (color, emission)");
    }
  }
  return m;
}

std::shared_ptr<Material> Material::Make(Color color, Color emission) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->emission = emission;
  return m;
}

DASHPILE_ASSET(Material)

}  // namespace engine
