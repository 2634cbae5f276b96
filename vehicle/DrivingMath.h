#pragma once
// The small formulas of the car's handling, kept apart from the component so that the rules
// can be read (and checked) without a physics world around them.
#include "engine/core/Math.h"

namespace game {

// A tuning pair blended by the car's level: base at level 0 or below, max at 1 or above.
float BlendTuning(float base, float max, float level);

// Degrees between `forward` and world +z, negative when it points towards -x. A vanishing
// direction counts as straight ahead.
float HeadingAngle(engine::Vec3 forward);

// One physics step's finger drag in thousandths of a screen width: the pointer's move since the
// last sample, bounded to +-maxDragDist screen widths.
float DragSample(float pointerX, float lastX, int screenWidth, float maxDragDist);

// Where the next drag sample measures from once a step has taken its bounded share of the move
// from `lastX` to `pointerX`: the pointer, less the part of the move beyond the bound. So a move
// made in one jump drives the car over the next steps as the same move made smoothly does.
float DragOrigin(float pointerX, float lastX, int screenWidth, float maxDragDist);

// Degrees of heading one step may turn for a drag of `inputX`. The faster the car, the more it
// may turn, so a standing car cannot turn; reversing turns the other way.
float TurnAmount(float inputX, float step, float steering, float zVel);

// Drag steering turns the car unless the drag is nil or the heading is already past the limit
// on the side the drag pulls to.
bool MayTurn(float inputX, float heading, float maxRotAngle);

}  // namespace game
