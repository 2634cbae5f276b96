#include "screens/GarageCaption.h"

#include <cctype>

#include "economy/PaintPart.h"
#include "engine/core/ComponentType.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "screens/GarageCar.h"
#include "screens/GarageScene.h"

namespace game {

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The colour's word in a paint's name ("SedanPaintSilver" -> "Silver"; "" for a plain one).
std::string ColourOf(const engine::Object& car) {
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

std::string GarageCaption::CurrentName() const {
  const GarageScene* g = garage.Get();
  const GarageCar* car = g ? g->CurrentCar() : nullptr;
  if (!car) return {};
  const std::string colour = ColourOf(car->Owner());
  return Upper(car->Owner().Name()) + (colour.empty() ? "" : "  " + Upper(colour));
}

void GarageCaption::LateUpdate() {
  const GarageScene* g = garage.Get();
  if (!g) return;
  if (carName) carName->text = CurrentName();
  if (lockHint) lockHint->SetActive(g->lockImage && g->lockImage->ActiveSelf());
}

void GarageCaption::Fields(engine::FieldList<GarageCaption>& f) {
  f.Add("garage", &GarageCaption::garage).Add("carName", &GarageCaption::carName);
  f.Add("lockHint", &GarageCaption::lockHint);
}

DASHPILE_COMPONENT(GarageCaption)

}  // namespace game
