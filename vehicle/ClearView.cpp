#include "vehicle/ClearView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "vehicle/vehicleController.h"

namespace game {

namespace {

// The share of segment a..b where it leaves the box, or nothing when it misses it.
std::optional<float> ExitAlong(engine::Vec3 a, engine::Vec3 b, const engine::Bounds& box) {
  float t0 = 0, t1 = 1;
  const engine::Vec3 d = b - a, lo = box.Min(), hi = box.Max();
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-6f) {
      if (a[i] < lo[i] || a[i] > hi[i]) return std::nullopt;
      continue;
    }
    float u = (lo[i] - a[i]) / d[i], v = (hi[i] - a[i]) / d[i];
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return std::nullopt;
  }
  return t1;
}

// Kept between the rider and the screen's edges, as a share of the screen's shorter side.
constexpr float kEdge = 0.1f;

}  // namespace

vehicleController* ClearView::Car() {
  if (!car) car = GetWorld().FindFirst<vehicleController>();
  return car.Get();
}

void ClearView::Restore() {
  if (!saved_) return;
  Owner().SetPositionAndRotation(saved_->position, saved_->rotation);
  saved_.reset();
}

bool ClearView::InView(engine::Vec3 point) const {
  const auto* cam = Owner().GetComponent<engine::Camera>();
  if (!cam) return true;
  const engine::Input& in = GetWorld().GetInput();
  const float w = float(in.ScreenWidth()), h = float(in.ScreenHeight());
  const engine::Vec3 at = cam->WorldToScreenPoint(point, int(w), int(h));
  const float edge = kEdge * std::min(w, h);
  return at.z > 0 && at.x > edge && at.x < w - edge && at.y > edge && at.y < h - edge;
}

void ClearView::FixedUpdate() {
  Restore();
}

std::optional<float> ClearView::BlockedUntil(engine::Vec3 eye, engine::Vec3 target) const {
  const engine::Object* root = occluders.Get();
  if (!root) return std::nullopt;
  std::optional<float> until;
  for (const auto* r : root->GetComponentsInChildren<engine::MeshRenderer>()) {
    if (!r->IsActiveAndEnabled()) continue;
    const engine::Bounds b = r->Bounds();
    if (b.size.y < minHeight) continue;
    if (auto t = ExitAlong(eye, target, b)) until = std::max(until.value_or(0.0f), *t);
  }
  return until;
}

void ClearView::LateUpdate() {
  Restore();
  vehicleController* c = Car();
  if (!c || c->currentState == vehicleController::State::Ready ||
      c->currentState == vehicleController::State::Run)
    return;
  const engine::Object* hip = c->ragdoll.Get();
  const engine::Vec3 rider = hip ? hip->Position() : c->Owner().Position();
  const engine::Vec3 eye = Owner().Position();
  const engine::Vec3 towards = rider - eye;
  const float length = glm::length(towards);
  if (length <= margin) return;
  // Stop short of the rider: what it lies on or against does not hide it.
  const engine::Vec3 end = eye + towards * ((length - margin) / length);
  const std::optional<float> until = BlockedUntil(eye, end);
  if (!until) {
    // Nothing in the way: a view that follows the car rather than the rider turns to it.
    if (InView(rider)) return;
    saved_ = Pose{eye, Owner().Rotation()};
    Owner().LookAt(rider);
    return;
  }

  const float along = std::min(*until * (length - margin) + margin, length);
  engine::Vec3 clear = eye + towards * (along / length);
  if (length - along < minDistance || BlockedUntil(clear, end)) {
    // Too close past the blocker: look down on the rider from above, a little behind it.
    const engine::Vec3 flat{towards.x, 0, towards.z};
    const float flatLength = glm::length(flat);
    const engine::Vec3 back = flatLength > 1e-4f ? flat / flatLength : engine::kForward;
    const engine::Vec3 over = rider + engine::Vec3(0, overHeight, 0);
    clear = over - back * (minDistance * 0.5f);
    // What the rider lies against may stand behind it too (a tree): then from straight above.
    if (BlockedUntil(clear, end)) clear = over;
  }
  saved_ = Pose{eye, Owner().Rotation()};
  Owner().SetPosition(clear);
  Owner().LookAt(rider);
}

void ClearView::Fields(engine::FieldList<ClearView>& f) {
  using C = ClearView;
  f.Add("car", &C::car).Add("occluders", &C::occluders);
  f.Add("minHeight", &C::minHeight, engine::AtLeast(0)).Add("margin", &C::margin, engine::AtLeast(0));
  f.Add("minDistance", &C::minDistance, engine::AtLeast(0));
  f.Add("overHeight", &C::overHeight, engine::AtLeast(0));
}

DASHPILE_COMPONENT(ClearView)

}  // namespace game
