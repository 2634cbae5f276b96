#pragma once
// How the screens name a car: its model in capitals, then its colour where the paint names one
// ("SEDAN  SILVER": the paint "SedanPaintSilver" on a copy of the "Sedan" model).
#include <string>

namespace engine {
class Object;
}

namespace game {

// `model` names the car; the first painted part under `painted` gives the colour.
std::string CarName(const std::string& model, const engine::Object& painted);
// The model, among the children of `carsRoot`, that car number `number` belongs to.
const engine::Object* ModelOfCarNumber(const engine::Object& carsRoot, int number);

}  // namespace game
