#pragma once
// The busy indicator's look: a ring of dots around the screen centre, the brightest one
// stepping round once a second.
#include <vector>

#include "engine/render/Overlay2D.h"
#include "engine/services/DeviceServices.h"

namespace engine {

constexpr int kBusySpinnerDots = 8;

void AppendBusySpinner(std::vector<OverlayQuad>& out, Vec2 screenSize, BusyIndicatorStyle style,
                       double seconds);

}  // namespace engine
