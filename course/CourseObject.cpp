#include "course/CourseObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/render/MeshRenderer.h"
#include "game/Layers.h"
#include "vehicle/vehicleController.h"

namespace game {

void CourseObject::CalcBound() {
  const auto renderers = Owner().GetComponentsInChildren<engine::MeshRenderer>(true);
  if (renderers.empty()) return;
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
  const float halfX = 0.5f * (boundX + other.boundX);
  if (std::fabs(at.x - there.x) >= halfX) return false;
  return at.z - minToCenterDist < there.z + other.centerToMaxDist &&
         there.z - other.minToCenterDist < at.z + centerToMaxDist;
}

void CourseObject::Update() {
  if (!isPassScoreUpObject || isPassScoreUp || !player) return;
  if (Owner().Position().z >= player->Position().z) return;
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
  f.Method("CalcBound", &C::CalcBound);
}

DASHPILE_COMPONENT(CourseObject)

}  // namespace game
