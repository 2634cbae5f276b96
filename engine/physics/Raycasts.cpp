// Ray casts per collider: a compound body reports each of its colliders, each collider counts
// once (its nearest hit), layers are the colliders' own, and a collider that holds the ray's
// origin is not hit.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/physics/PhysicsBackend.h"

namespace engine {

namespace {

// The shapes as the exact tests see them, scaled as built and centred on the collider's frame.
float SphereRadius(const ColliderRecord& c) {
  const Vec3 scale = c.builtScale;
  return std::abs(c.builtShape.radius) * std::max({scale.x, scale.y, scale.z});
}

struct CapsuleDims {
  int axis;
  float radius;
  float half;  // of the segment between the centres of the two caps
};

CapsuleDims Capsule(const ColliderRecord& c) {
  const ColliderShape& s = c.builtShape;
  const Vec3 scale = c.builtScale;
  const int a = std::clamp(s.direction, 0, 2);
  const float r = std::abs(s.radius) * std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
  return {a, r, std::max(std::abs(s.height) * scale[a] * 0.5f - r, 0.0f)};
}

Vec3 BoxHalf(const ColliderRecord& c) {
  return glm::abs(c.builtShape.size) * c.builtScale * 0.5f;
}

// Whether a point in the collider's own frame lies inside its shape.
bool Contains(const ColliderRecord& c, const btVector3& p) {
  switch (c.builtShape.kind) {
    case ColliderShape::Sphere:
      return p.length() < SphereRadius(c);
    case ColliderShape::Capsule: {
      const CapsuleDims k = Capsule(c);
      btVector3 q(0, 0, 0);
      q[k.axis] = std::clamp(float(p[k.axis]), -k.half, k.half);
      return (p - q).length() < k.radius;
    }
    case ColliderShape::Box:
    default: {
      const Vec3 half = BoxHalf(c);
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

// The ray (origin `o` in the collider's frame, unit `dir` in the world) against one
// collider; nothing when it starts inside.
std::optional<ExactHit> RayCollider(const ColliderRecord& c, const btTransform& pose,
                                    const btVector3& o, const btVector3& dir) {
  const btVector3 d = pose.getBasis().transpose() * dir;
  std::optional<ExactHit> hit;
  switch (c.builtShape.kind) {
    case ColliderShape::Sphere: {
      const float r = SphereRadius(c);
      if (auto t = RaySphereT(o, d, btVector3(0, 0, 0), r)) hit = ExactHit{*t, (o + d * *t) / r};
      break;
    }
    case ColliderShape::Capsule: {
      const CapsuleDims k = Capsule(c);
      hit = RayCapsule(o, d, k.axis, k.half, k.radius);
      break;
    }
    case ColliderShape::Box:
    default:
      hit = RayBox(o, d, BoxHalf(c));
      break;
  }
  if (hit) hit->normal = pose.getBasis() * hit->normal;
  return hit;
}

// One ray as the exact tests see it.
struct Ray {
  btVector3 origin;
  btVector3 direction;  // unit
  float reach;
  uint32_t layerMask;
  bool hitTriggers;
};

bool Wanted(const ColliderRecord& c, uint32_t layerMask, bool hitTriggers) {
  return (layerMask & (1u << (c.Layer() & 31))) && (hitTriggers || !c.IsTrigger());
}

// The ray against one collider at `pose` (one the ray may hit): its nearest hit joins `hits`,
// once per collider.
void TestCollider(const ColliderRecord& c, const btTransform& pose, const Ray& ray,
                  std::vector<RayHitRecord>& hits) {
  const btVector3 origin = pose.invXform(ray.origin);
  if (Contains(c, origin)) return;
  const auto hit = RayCollider(c, pose, origin, ray.direction);
  if (!hit || hit->distance > ray.reach) return;
  const float fraction = hit->distance / ray.reach;
  ColliderRecord* rec = const_cast<ColliderRecord*>(&c);
  auto same = std::find_if(hits.begin(), hits.end(),
                           [&](const RayHitRecord& h) { return h.collider == rec; });
  if (same == hits.end())
    hits.push_back({fraction, hit->normal, rec});
  else if (fraction < same->fraction)
    *same = {fraction, hit->normal, rec};
}

// Nearest first, ties by collider id; only the nearest unless `all`.
void FinishHits(std::vector<RayHitRecord>& hits, bool all) {
  if (hits.size() < 2) return;
  std::sort(hits.begin(), hits.end(), [](const RayHitRecord& a, const RayHitRecord& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
  });
  if (!all) hits.resize(1);
}

}  // namespace

// The radius of a sphere round a collider's centre that holds its whole shape.
static float BoundingRadius(const ColliderRecord& c) {
  switch (c.builtShape.kind) {
    case ColliderShape::Sphere:
      return SphereRadius(c);
    case ColliderShape::Capsule: {
      const CapsuleDims k = Capsule(c);
      return k.half + k.radius;
    }
    case ColliderShape::Box:
    default:
      return glm::length(BoxHalf(c));
  }
}

// Room for rounding round a collider's bounding sphere (coordinates run to thousands).
constexpr float kRoundingRoom = 0.05f;

float RayBound(const ColliderRecord& c) {
  return BoundingRadius(c) + kRoundingRoom;
}

namespace {

// Whether the ray passes close enough to a collider centred at `center` to hit it or to start
// inside it: a ray that stays outside the collider's bounding sphere does neither.
bool PassesNear(const ColliderRecord& c, const btVector3& center, const Ray& ray) {
  const btVector3 m = center - ray.origin;
  const float along = std::clamp(float(m.dot(ray.direction)), 0.0f, ray.reach);
  const float r = c.rayBound;
  return (m - ray.direction * along).length2() <= r * r;
}

// The colliders behind one broadphase proxy that a ray on these layers may hit and that
// `near(collider, centre)` lets through, each with its pose; the parts of a body share the
// body's pose, worked out once.
template <class Near, class Fn>
void ForEachWanted(const btBroadphaseProxy* proxy, uint32_t layerMask, bool hitTriggers,
                   Near&& near, Fn&& fn) {
  auto own = [&](ColliderRecord& c) {
    const btTransform pose = ShapePose(c);
    if (near(c, pose.getOrigin())) fn(c, pose);
  };
  const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (obj->getUserIndex() == kTagCollider) {
    auto* c = static_cast<ColliderRecord*>(obj->getUserPointer());
    if (c && Wanted(*c, layerMask, hitTriggers)) own(*c);
  } else if (obj->getUserIndex() == kTagBody) {
    const auto* body = static_cast<const BodyRecord*>(obj->getUserPointer());
    std::optional<btTransform> bodyPose;
    for (ColliderRecord* c : body->parts) {
      // A body's parts are its solid colliders, placed by the body (triggers have objects of
      // their own).
      if (!c || !Wanted(*c, layerMask, hitTriggers)) continue;
      if (!bodyPose) bodyPose = body->ObjectPose();
      if (near(*c, (*bodyPose)(c->local.getOrigin()))) fn(*c, *bodyPose * c->local);
    }
  }
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(const Ray& r, std::vector<RayHitRecord>& out) : ray(r), hits(out) {
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = int(r.layerMask);
  }
  // Bullet finds the candidates along the ray; each candidate's colliders are tested here
  // exactly, and Bullet's own test is skipped.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if ((proxy->m_collisionFilterGroup & m_collisionFilterMask) == 0) return false;
    ForEachWanted(
        proxy, ray.layerMask, ray.hitTriggers,
        [&](const ColliderRecord& c, const btVector3& center) { return PassesNear(c, center, ray); },
        [&](ColliderRecord& c, const btTransform& pose) { TestCollider(c, pose, ray, hits); });
    return false;
  }
  // Never reached: needsCollision turns every candidate down once it has tested it.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override {
    return m_closestHitFraction;
  }
  const Ray& ray;
  std::vector<RayHitRecord>& hits;
};

// The broadphase proxies whose boxes reach into a box, on the given layers.
struct Gather : btBroadphaseAabbCallback {
  explicit Gather(uint32_t layers) : mask(layers) {}
  bool process(const btBroadphaseProxy* proxy) override {
    if (proxy->m_collisionFilterGroup & int(mask)) found.push_back(proxy);
    return true;
  }
  uint32_t mask;
  std::vector<const btBroadphaseProxy*> found;
};

}  // namespace

float PhysicsWorld::Backend::Cast(Vec3 origin, Vec3 dir, float maxDistance, uint32_t layerMask,
                                  bool hitTriggers, bool all) {
  rayHits.clear();
  const float len = glm::length(dir);
  if (!(len > 1e-12f) || !(maxDistance > 0)) return 0;
  Sync();  // the scene as it is now, and the boxes of what the last step moved
  const Vec3 unit = dir / len;
  float reach = maxDistance;
  if (!std::isfinite(reach)) {
    // An endless ray only needs to cross what exists.
    btVector3 lo, hi;
    broadphase->getBroadphaseAabb(lo, hi);
    const Vec3 far = glm::max(glm::abs(bt::ToGlm(lo) - origin), glm::abs(bt::ToGlm(hi) - origin));
    reach = glm::length(far) + 1;
    if (!std::isfinite(reach)) return 0;
  }
  const btVector3 from = bt::ToBt(origin);
  const btVector3 to = bt::ToBt(origin + unit * reach);
  const Ray ray{from, bt::ToBt(unit), reach, layerMask, hitTriggers};
  RayCallback cb(ray, rayHits);
  world->rayTest(from, to, cb);
  FinishHits(rayHits, all);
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

// ---------------------------------------------------------------- batches of rays

struct RaycastBatch::Candidate {
  btVector3 bounds[2];  // the proxy's box in the broadphase tree, as a ray walk tests it
  uint32_t first = 0, count = 0;  // its colliders in parts_
};

struct RaycastBatch::Part {
  ColliderRecord* collider;
  btTransform pose;
};

RaycastBatch::RaycastBatch(PhysicsWorld& physics, Vec3 boxMin, Vec3 boxMax, uint32_t layerMask,
                           bool hitTriggers)
    : physics_(physics), boxMin_(glm::min(boxMin, boxMax)), boxMax_(glm::max(boxMin, boxMax)),
      layerMask_(layerMask), hitTriggers_(hitTriggers) {
  PhysicsWorld::Backend& be = physics.GetBackend();
  be.Sync();
  Gather gather(layerMask);
  // A hit of a ray inside the box lies in the box and in its collider's broadphase box, so
  // every collider a ray there can hit is among those that reach into the box.
  be.broadphase->aabbTest(bt::ToBt(boxMin_), bt::ToBt(boxMax_), gather);
  for (const btBroadphaseProxy* proxy : gather.found) {
    Candidate k;
    const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(proxy)->leaf;
    k.bounds[0] = leaf->volume.Mins();
    k.bounds[1] = leaf->volume.Maxs();
    k.first = uint32_t(parts_.size());
    ForEachWanted(
        proxy, layerMask, hitTriggers, [](const ColliderRecord&, const btVector3&) { return true; },
        [&](ColliderRecord& c, const btTransform& pose) { parts_.push_back({&c, pose}); });
    k.count = uint32_t(parts_.size()) - k.first;
    if (k.count) candidates_.push_back(k);
  }
}

RaycastBatch::~RaycastBatch() = default;

size_t RaycastBatch::CandidateCount() const {
  return parts_.size();
}

float RaycastBatch::Cast(Vec3 origin, Vec3 dir, float maxDistance, bool all) {
  PhysicsWorld::Backend& be = physics_.GetBackend();
  std::vector<RayHitRecord>& hits = be.rayHits;
  hits.clear();
  const float len = glm::length(dir);
  if (!(len > 1e-12f) || !(maxDistance > 0)) return 0;
  const Vec3 unit = dir / len;
  const Vec3 end = origin + unit * maxDistance;
  auto inside = [&](Vec3 p) {
    return p.x >= boxMin_.x && p.y >= boxMin_.y && p.z >= boxMin_.z && p.x <= boxMax_.x &&
           p.y <= boxMax_.y && p.z <= boxMax_.z;
  };
  if (!std::isfinite(maxDistance) || !inside(origin) || !inside(end))
    return be.Cast(origin, dir, maxDistance, layerMask_, hitTriggers_, all);
  const btVector3 from = bt::ToBt(origin), to = bt::ToBt(end);
  const Ray ray{from, bt::ToBt(unit), maxDistance, layerMask_, hitTriggers_};
  // The box test of Bullet's ray walk through the broadphase, on the gathered proxies alone.
  btVector3 along = to - from;
  along.normalize();
  btVector3 inverse;
  unsigned signs[3];
  for (int i = 0; i < 3; ++i) {
    inverse[i] = along[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / along[i];
    signs[i] = inverse[i] < 0;
  }
  const btScalar lambdaMax = along.dot(to - from);
  for (const Candidate& k : candidates_) {
    btScalar tmin = 1;
    if (!btRayAabb2(from, inverse, signs, k.bounds, tmin, 0, lambdaMax)) continue;
    for (uint32_t i = k.first; i < k.first + k.count; ++i) {
      const Part& p = parts_[i];
      if (PassesNear(*p.collider, p.pose.getOrigin(), ray)) TestCollider(*p.collider, p.pose, ray, hits);
    }
  }
  FinishHits(hits, all);
  return maxDistance;
}

std::optional<RaycastHit> RaycastBatch::Raycast(Vec3 origin, Vec3 dir, float maxDistance) {
  const float reach = Cast(origin, dir, maxDistance, false);
  const PhysicsWorld::Backend& be = physics_.GetBackend();
  if (be.rayHits.empty()) return std::nullopt;
  return be.ToHit(be.rayHits.front(), origin, dir, reach);
}

const std::vector<RaycastHit>& RaycastBatch::RaycastAll(Vec3 origin, Vec3 dir,
                                                        float maxDistance) {
  const float reach = Cast(origin, dir, maxDistance, true);
  const PhysicsWorld::Backend& be = physics_.GetBackend();
  hits_.clear();
  for (const RayHitRecord& h : be.rayHits) hits_.push_back(be.ToHit(h, origin, dir, reach));
  return hits_;
}

}  // namespace engine
