// Ray casts per collider: a compound body reports each of its colliders, each collider counts
// once (its nearest hit), layers are the colliders' own, and a collider that holds the ray's
// origin is not hit.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/physics/PhysicsBackend.h"

namespace engine {

namespace {

// Whether a world point lies inside a collider's shape.
bool Contains(const ColliderRecord& c, const btTransform& shapePose, const btVector3& worldPoint) {
  // Moves the point into the shape's own frame, so the tests below are axis-aligned. They are
  // strict: a point exactly on the surface counts as outside.
  const btVector3 p = shapePose.invXform(worldPoint);
  const ColliderShape& s = c.builtShape;
  const Vec3 scale = c.builtScale;
  switch (s.kind) {
    case ColliderShape::Sphere: {
      // A sphere cannot stretch, so the largest scale axis wins: radius 0.5 under scale (1, 3, 2)
      // gives 1.5. RayCollider derives its sizes the same way, and the two must stay in step.
      const float r = std::abs(s.radius) * std::max({scale.x, scale.y, scale.z});
      return p.length() < r;
    }
    case ColliderShape::Capsule: {
      const int d = std::clamp(s.direction, 0, 2);
      // The two axes across the capsule give its radius; for direction 1 these are axes 2 and 0.
      const float r = std::abs(s.radius) * std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
      // Half the length of the straight part, without the caps: height 2 and radius 0.5 give 0.5.
      // A height below the diameter gives 0, which leaves a sphere.
      const float half = std::max(std::abs(s.height) * scale[d] * 0.5f - r, 0.0f);
      // q is the point of the inner segment nearest to p; the capsule is everything within r of
      // that segment.
      btVector3 q = p;
      q[d] = std::clamp(float(p[d]), -half, half);
      return (p - q).length() < r;
    }
    case ColliderShape::Box:
    default: {
      const Vec3 half = glm::abs(s.size) * scale * 0.5f;
      return std::abs(p.x()) < half.x && std::abs(p.y()) < half.y && std::abs(p.z()) < half.z;
    }
  }
}

btTransform ShapePose(const ColliderRecord& c) {
  // A collider with its own Bullet object takes that object's pose; a part of a compound body gets
  // its pose from the body and its local offset. With neither in place the identity stands in.
  if (c.object) return c.object->getWorldTransform();
  if (c.body && c.body->inWorld) return c.body->ObjectPose() * c.local;
  return btTransform::getIdentity();
}

// Exact ray tests in a collider's own frame. Bullet's convex cast for rays loses precision
// with the size of the shape and with the distance from the origin (a road box hundreds of
// units long, a car near z = -5000): it misses such boxes or reports hits centimetres off.
struct ExactHit {
  float distance;
  btVector3 normal;  // in the collider's frame
};

// Clips the ray against the three pairs of faces and keeps the span [enter, leave] common to all.
// With half sizes of 1, origin (-3, 0, 0) and direction +x, the x pair gives 2 and 4, so the hit
// is at 2 with normal (-1, 0, 0).
std::optional<ExactHit> RayBox(const btVector3& o, const btVector3& d, const Vec3& half) {
  float enter = 0, leave = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces never crosses them, and dividing by d[i] would blow up. It
    // misses when it runs outside them; otherwise this axis sets no limit.
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(o[i]) > half[i]) return std::nullopt;
      continue;
    }
    float t0 = (-half[i] - o[i]) / d[i], t1 = (half[i] - o[i]) / d[i];
    // Going in the positive direction the ray enters through the negative face, so the normal is
    // -1; the swap below marks the opposite case.
    float s0 = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      s0 = 1;
    }
    if (t0 > enter) {
      enter = t0;
      axis = i;
      sign = s0;
    }
    leave = std::min(leave, t1);
    // Also rejects a box behind the origin, where leave is negative while enter never drops below
    // 0.
    if (enter > leave) return std::nullopt;
  }
  if (axis < 0) return std::nullopt;  // the origin is inside
  btVector3 n(0, 0, 0);
  n[axis] = sign;
  return ExactHit{enter, n};
}

// Nearest t >= 0 at which |o + t d - c| = r (d unit), for an origin outside the sphere.
std::optional<float> RaySphereT(const btVector3& o, const btVector3& d, const btVector3& c,
                                float r) {
  const btVector3 m = o - c;
  // Solves t*t + 2*b*t + q = 0. From 5 units away, aimed at the centre of a sphere of radius 1, b
  // is -5 and q is 24, so disc is 1 and t is 4.
  const float b = m.dot(d), q = m.dot(m) - r * r;
  // q <= 0 means the origin is in or on the sphere, b > 0 that the ray points away from its
  // centre.
  if (q <= 0 || b > 0) return std::nullopt;
  const float disc = b * b - q;
  if (disc < 0) return std::nullopt;
  return -b - std::sqrt(disc);
}

// Takes the nearest of the hits on two end spheres and on the side. The origin must be outside the
// capsule: from within the straight part a ray could still report an end sphere. TestExact checks
// this first.
std::optional<ExactHit> RayCapsule(const btVector3& o, const btVector3& d, int axis, float half,
                                   float r) {
  std::optional<float> best;
  auto keep = [&](std::optional<float> t) {
    if (t && (!best || *t < *best)) best = t;
  };
  btVector3 a(0, 0, 0), b(0, 0, 0);
  a[axis] = -half;
  b[axis] = half;
  keep(RaySphereT(o, d, a, r));
  keep(RaySphereT(o, d, b, r));
  // The side: the ray against the infinite cylinder, kept where it lies between the caps.
  btVector3 op = o, dp = d;
  op[axis] = 0;
  dp[axis] = 0;
  const float qa = dp.dot(dp), qb = op.dot(dp), qc = op.dot(op) - r * r;
  // A ray along the axis has qa near 0 and can only meet the end spheres. The other two conditions
  // ask for an origin outside the cylinder and a ray closing in on the axis.
  if (qa > 1e-12f && qc > 0 && qb < 0) {
    const float disc = qb * qb - qa * qc;
    if (disc >= 0) {
      // Dividing by qa makes up for dp being shorter than d, so t is a distance along the full ray
      // and comparable with the sphere hits.
      const float t = (-qb - std::sqrt(disc)) / qa;
      const float along = o[axis] + t * d[axis];
      if (std::abs(along) <= half) keep(t);
    }
  }
  if (!best) return std::nullopt;
  const btVector3 p = o + d * *best;
  btVector3 onAxis(0, 0, 0);
  onAxis[axis] = std::clamp(float(p[axis]), -half, half);
  const btVector3 n = p - onAxis;
  // With a radius of 0 the hit lies on the axis itself and has no outward direction, so a fixed
  // normal avoids normalizing a zero vector.
  return ExactHit{*best, n.length2() > 0 ? n.normalized() : btVector3(0, 1, 0)};
}

// The ray (origin, unit dir, world) against one collider; nothing when it starts inside.
std::optional<ExactHit> RayCollider(const ColliderRecord& c, const btTransform& pose,
                                    const btVector3& origin, const btVector3& dir) {
  const btVector3 o = pose.invXform(origin);
  // Only rotated, with the transpose as the inverse rotation. The direction stays unit length, so
  // distances found in this frame hold in the world too.
  const btVector3 d = pose.getBasis().transpose() * dir;
  const ColliderShape& s = c.builtShape;
  const Vec3 scale = c.builtScale;
  std::optional<ExactHit> hit;
  switch (s.kind) {
    case ColliderShape::Sphere: {
      const float r = std::abs(s.radius) * std::max({scale.x, scale.y, scale.z});
      if (auto t = RaySphereT(o, d, btVector3(0, 0, 0), r)) hit = ExactHit{*t, (o + d * *t) / r};
      break;
    }
    case ColliderShape::Capsule: {
      const int a = std::clamp(s.direction, 0, 2);
      const float r = std::abs(s.radius) * std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
      const float half = std::max(std::abs(s.height) * scale[a] * 0.5f - r, 0.0f);
      hit = RayCapsule(o, d, a, half, r);
      break;
    }
    case ColliderShape::Box:
    default:
      hit = RayBox(o, d, glm::abs(s.size) * scale * 0.5f);
      break;
  }
  if (hit) hit->normal = pose.getBasis() * hit->normal;
  return hit;
}

// Collects hits into the caller's vector as a side effect of the broadphase walk. direction and
// reach must be set after construction and before rayTest.
struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(const PhysicsWorld::Backend& be, std::vector<RayHitRecord>& out, btVector3 from,
              uint32_t layers, bool triggers, bool all)
      : backend(be), origin(from), layerMask(layers), hitTriggers(triggers), keepAll(all),
        hits(out) {
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = int(layers);
  }
  // Bullet finds the candidates along the ray; each candidate's colliders are tested here
  // exactly, and Bullet's own test is skipped.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // A coarse test on the whole Bullet object. TestExact checks the layer again because the parts
    // of one body can have different layers.
    if ((proxy->m_collisionFilterGroup & m_collisionFilterMask) == 0) return false;
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // The user index tells which record type the user pointer holds, so the tag must be checked
    // before the cast.
    if (obj->getUserIndex() == kTagCollider) {
      TestExact(static_cast<ColliderRecord*>(obj->getUserPointer()));
    } else if (obj->getUserIndex() == kTagBody) {
      for (ColliderRecord* c : static_cast<BodyRecord*>(obj->getUserPointer())->parts) TestExact(c);
    }
    return false;
  }
  void TestExact(ColliderRecord* c) const {
    if (!c || !(layerMask & (1u << (c->Layer() & 31))) || (c->IsTrigger() && !hitTriggers)) return;
    const btTransform pose = ShapePose(*c);
    if (Contains(*c, pose, origin)) return;
    const auto hit = RayCollider(*c, pose, origin, direction);
    // The exact tests treat the ray as endless, so its length is enforced here.
    if (!hit || hit->distance > reach) return;
    const float fraction = hit->distance / reach;
    // Keeps one record per collider, replaced only by a nearer hit.
    auto same =
        std::find_if(hits.begin(), hits.end(), [&](const RayHitRecord& h) { return h.collider == c; });
    if (same == hits.end())
      hits.push_back({fraction, hit->normal, c});
    else if (fraction < same->fraction)
      *same = {fraction, hit->normal, c};
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* c = backend.PartOf(r.m_collisionObject, index);
    if (!c || !(layerMask & (1u << (c->Layer() & 31))) || (c->IsTrigger() && !hitTriggers))
      return m_closestHitFraction;
    if (Contains(*c, ShapePose(*c), origin)) return m_closestHitFraction;
    const btVector3 n =
        normalInWorld ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    auto same =
        std::find_if(hits.begin(), hits.end(), [&](const RayHitRecord& h) { return h.collider == c; });
    if (same == hits.end())
      hits.push_back({float(r.m_hitFraction), n, c});
    else if (r.m_hitFraction < same->fraction)
      *same = {float(r.m_hitFraction), n, c};
    if (!keepAll) m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;
  }
  const PhysicsWorld::Backend& backend;
  btVector3 origin;
  btVector3 direction{0, -1, 0};  // unit
  float reach = 0;
  uint32_t layerMask;
  bool hitTriggers, keepAll;
  std::vector<RayHitRecord>& hits;
};

}  // namespace

// Fills rayHits, nearest first, and returns the ray length used, or 0 when nothing was cast. ToHit
// needs that length to turn fractions back into distances. The next cast overwrites rayHits.
float PhysicsWorld::Backend::Cast(Vec3 origin, Vec3 dir, float maxDistance, uint32_t layerMask,
                                  bool hitTriggers, bool all) {
  rayHits.clear();
  const float len = glm::length(dir);
  // Written as negated comparisons so that NaN is rejected as well.
  if (!(len > 1e-12f) || !(maxDistance > 0)) return 0;
  Sync();
  // The broadphase picks candidates by their bounding boxes, so stale boxes would make the ray
  // pass by colliders that have moved.
  if (aabbsStale) {
    world->updateAabbs();
    aabbsStale = false;
  }
  const Vec3 unit = dir / len;
  float reach = maxDistance;
  if (!std::isfinite(reach)) {
    // An endless ray only needs to cross what exists.
    btVector3 lo, hi;
    broadphase->getBroadphaseAabb(lo, hi);
    // Takes the farther bound on each axis, so the length covers every corner. From the centre of
    // bounds reaching 10 each way, it is about 17.3, plus 1 for margin.
    const Vec3 far = glm::max(glm::abs(bt::ToGlm(lo) - origin), glm::abs(bt::ToGlm(hi) - origin));
    reach = glm::length(far) + 1;
    if (!std::isfinite(reach)) return 0;
  }
  const btVector3 from = bt::ToBt(origin);
  const btVector3 to = bt::ToBt(origin + unit * reach);
  RayCallback cb(*this, rayHits, from, layerMask, hitTriggers, all);
  cb.direction = bt::ToBt(unit);
  cb.reach = reach;
  world->rayTest(from, to, cb);
  std::sort(rayHits.begin(), rayHits.end(), [](const RayHitRecord& a, const RayHitRecord& b) {
    // Equal distances are ordered by collider id, which keeps the result independent of the order
    // in which Bullet visits candidates.
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
  });
  if (!all && rayHits.size() > 1) rayHits.resize(1);
  return reach;
}

RaycastHit PhysicsWorld::Backend::ToHit(const RayHitRecord& h, Vec3 origin, Vec3 dir,
                                        float reach) const {
  const Vec3 unit = dir / glm::length(dir);
  RaycastHit hit;
  hit.distance = h.fraction * reach;
  hit.point = origin + unit * hit.distance;
  const btVector3 n = h.normal.length2() > 0 ? h.normal.normalized() : h.normal;
  hit.normal = bt::ToGlm(n);
  hit.collider = h.collider->collider;
  hit.object = &h.collider->Obj();
  hit.rigidbody = h.collider->body ? h.collider->body->rb : nullptr;
  return hit;
}

}  // namespace engine
