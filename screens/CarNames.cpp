/*
 * Builds a car's display name from its model and paint material, and maps a running car number
 * back to its model by counting colours.
 */
#include "screens/CarNames.h"

#include <cctype>

#include "economy/PaintPart.h"
#include "economy/Shop.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

// toupper needs a value in the unsigned char range, hence the cast for negative chars.
std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The colour's word in a paint's name ("SedanPaintSilver" -> "Silver"; "" for a plain one).
std::string ColourOf(const engine::Object& car) {
  // Parts without a material are passed over; the first one with a material decides, even when its
  // name gives no colour.
  for (const PaintPart* part : car.GetComponentsInChildren<PaintPart>(true)) {
    const auto* mesh = part->Owner().GetComponent<engine::MeshRenderer>();
    if (!mesh || !mesh->material) continue;
    const std::string& name = mesh->material->name;
    const auto at = name.rfind("Paint");
    return at == std::string::npos ? std::string() : name.substr(at + 5);
  }
  return {};
}

}  // namespace

std::string CarName(const std::string& model, const engine::Object& painted) {
  const std::string colour = ColourOf(painted);
  return Upper(model) + (colour.empty() ? "" : "  " + Upper(colour));
}

const engine::Object* ModelOfCarNumber(const engine::Object& carsRoot, int number) {
  // `first` is the number of the child's first colour. With 3 and 2 colours, number 4 skips 0 to 2
  // and falls in the second model's 3 to 4; 5 or -1 gives null.
  int first = 0;
  for (const auto& child : carsRoot.Children()) {
    const int colours = ColourCount(*child);
    if (number >= first && number < first + colours) return child.get();
    first += colours;
  }
  return nullptr;
}

}  // namespace game
