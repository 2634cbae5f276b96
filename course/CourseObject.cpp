/*
 * Measures an object over its meshes and answers from those extents whether it would stand in
 * another's way. CalcBound writes the extents that Overlaps and ReachesClearRoom read, so it has
 * to run before them. Both take the tested position as an argument, so a template can be tried at
 * a spot before a copy exists there. Update separately tells the player's car, once, that it has
 * gone past.
 */
#include "course/CourseObject.h"

#include <algorithm>
#include <cmath>

#include "course/CourseNPC.h"
#include "course/NPCCar.h"
#include "engine/core/ComponentType.h"
#include "engine/render/MeshRenderer.h"
#include "game/Layers.h"
#include "vehicle/vehicleController.h"

namespace game {

void CourseObject::CalcBound() {
  const auto renderers = Owner().GetComponentsInChildren<engine::MeshRenderer>(true);
  if (renderers.empty()) return;
  // Seeds beyond any road coordinate, so the first renderer replaces them. pivotZ becomes the
  // lowest z among the objects that hold the renderers: meshes spanning z 8 to 14 with pivots at
  // 10 and 12 give distances of 2 and 4.
  float minX = 1e11f, minZ = 1e11f, pivotZ = 1e11f;
  float maxX = -1e10f, maxZ = -1e10f;
  for (const engine::MeshRenderer* r : renderers) {
    const engine::Bounds b = r->Bounds();
    const engine::Vec3 lo = b.Min(), hi = b.Max();
    minX = std::min(minX, lo.x);
    maxX = std::max(maxX, hi.x);
    minZ = std::min(minZ, lo.z);
    maxZ = std::max(maxZ, hi.z);
    pivotZ = std::min(pivotZ, r->Owner().Position().z);
  }
  boundX = maxX - minX;
  boundZ = maxZ - minZ;
  minToCenterDist = std::fabs(pivotZ - minZ);
  centerToMaxDist = std::fabs(maxZ - pivotZ);
}

bool CourseObject::IsGround() const {
  if (layers::IsOn(&Owner(), layers::Ground)) return true;
  for (const auto& child : Owner().Children())
    if (layers::IsOn(child.get(), layers::Ground)) return true;
  return false;
}

bool CourseObject::Overlaps(engine::Vec3 at, const CourseObject& other) const {
  const engine::Vec3 there = other.Owner().Position();
  // Widths 2 and 4 need centres 3 apart; at exactly 3 they only touch, which counts as free.
  const float halfX = 0.5f * (boundX + other.boundX);
  if (std::fabs(at.x - there.x) >= halfX) return false;
  return at.z - minToCenterDist < there.z + other.centerToMaxDist &&
         there.z - other.minToCenterDist < at.z + centerToMaxDist;
}

namespace {

bool AnyOnLayer(const engine::Object& o, std::string_view layer) {
  if (layers::IsOn(&o, layer)) return true;
  // Searches the whole subtree, where IsGround stops at direct children.
  for (const auto& child : o.Children())
    if (AnyOnLayer(*child, layer)) return true;
  return false;
}

}  // namespace

bool CourseObject::CostsALife() const {
  const engine::Object& o = Owner();
  return o.GetComponent<NPCCar>() || o.GetComponent<CourseNPC>() ||
         AnyOnLayer(o, layers::Obstacle);
}

bool CourseObject::ReachesClearRoom(engine::Vec3 at, const CourseObject& keeper,
                                    engine::Vec3 there) const {
  const engine::Vec2 room = keeper.clearAhead;
  if (room.x <= 0 || room.y <= 0) return false;
  if (std::fabs(at.x - there.x) >= 0.5f * (room.x + boundX)) return false;
  // The room runs from the keeper's near end towards lower z: a keeper at 100 with a near extent
  // of 2 and a room 30 long keeps 68 to 98 clear.
  const float roomFar = there.z - keeper.minToCenterDist;
  const float roomNear = roomFar - room.y;
  return at.z - minToCenterDist < roomFar && roomNear < at.z + centerToMaxDist;
}

void CourseObject::Update() {
  if (!isPassScoreUpObject || isPassScoreUp || !player) return;
  if (Owner().Position().z >= player->Position().z) return;
  // Set before the car is looked up, so the score is raised at most once.
  isPassScoreUp = true;
  if (auto* car = player->GetComponent<vehicleController>()) car->PassScoreUp();
}

void CourseObject::Fields(engine::FieldList<CourseObject>& f) {
  using C = CourseObject;
  f.Add("boundX", &C::boundX).Add("boundZ", &C::boundZ);
  f.Add("minToCenterDist", &C::minToCenterDist).Add("centerToMaxDist", &C::centerToMaxDist);
  f.Add("lineCount", &C::lineCount).Add("lineWidth", &C::lineWidth);
  f.Add("lineIndex", &C::lineIndex).Add("sameLineCount", &C::sameLineCount);
  f.Add("player", &C::player);
  f.Add("isPassScoreUpObject", &C::isPassScoreUpObject).Add("isPassScoreUp", &C::isPassScoreUp);
  f.Add("clearAhead", &C::clearAhead);
  f.Method("CalcBound", &C::CalcBound);
}

DASHPILE_COMPONENT(CourseObject)

}  // namespace game
