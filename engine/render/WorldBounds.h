#pragma once
// A local box carried into world space: the axis-aligned box around its eight moved corners.
#include "engine/core/Math.h"

namespace engine {

Bounds TransformBounds(const Bounds& local, const Mat4& localToWorld);

}  // namespace engine
