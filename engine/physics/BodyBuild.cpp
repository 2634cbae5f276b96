// Building Bullet shapes and bodies: collider shapes with their scale, a body's mass
// properties from its colliders (or the centre of mass a script set), and the body itself.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/PhysicsBackend.h"

namespace engine {

namespace {

// Turns collider and rigidbody fields into Bullet shapes and bodies. BuildShape makes one
// collider's shape and notes the field values it came from. Rebuild then places a body's colliders
// in its frame, gets mass properties from the solid ones, and creates or reuses the btRigidBody.
// BuildShape has to run first, because Rebuild reads each collider's volume, unit inertia and
// shape. The built and seen values left on the records are what the sync code compares to decide
// whether to build again.
constexpr float kPi = std::numbers::pi_v<float>;
// Bullet's default margin, kept smaller than a fifth of a thin box.
constexpr float kBoxMargin = 0.04f;
constexpr float kMinExtent = 1e-4f;
// Bullet takes mass 0 to mean an immovable body, so Rebuild raises smaller masses to this.
constexpr float kMinMass = 1e-4f;
// Our sleep thresholds (m/s, rad/s): Bullet's own (0.8, 1.0) stop slow slides too early.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

// Sets `volume` as well, which ComputeMass uses to share out the mass. The scale must not be
// negative; ColliderScale sees to that. An unknown kind becomes a box.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, Vec3 scale, float& volume) {
  switch (s.kind) {
    case ColliderShape::Sphere: {
      // A sphere stays a sphere under uneven scale, so the largest axis wins: radius 0.5 with
      // scale (1, 2, 3) gives 1.5.
      const float r =
          std::max(std::abs(s.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
      volume = 4.0f / 3.0f * kPi * r * r * r;
      return std::make_unique<btSphereShape>(r);
    }
    case ColliderShape::Capsule: {
      const int d = std::clamp(s.direction, 0, 2);
      // The two axes other than `d`: for d = 2 they are 0 and 1.
      const float across = std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
      const float r = std::max(std::abs(s.radius) * across, kMinExtent);
      // The height includes both caps, while Bullet wants only the cylinder between them. Radius
      // 0.5 and height 2 give a cylinder of 1; height 0.5 is raised to 1 and leaves a cylinder of
      // 0.
      const float h = std::max(std::abs(s.height) * scale[d], 2 * r);
      const float cylinder = h - 2 * r;
      volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
      if (d == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (d == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ColliderShape::Box:
    default: {
      const Vec3 half = glm::max(glm::abs(s.size) * scale * 0.5f, Vec3(kMinExtent));
      volume = 8 * half.x * half.y * half.z;
      auto box = std::make_unique<btBoxShape>(bt::ToBt(half));
      // Half extents (1, 1, 0.05) give a margin of 0.01 in place of 0.04.
      box->setMargin(std::min(kBoxMargin, 0.2f * std::min({half.x, half.y, half.z})));
      return box;
    }
  }
}

// comFrame is the centre of mass and principal axes in the object's rigid frame, and inertia is
// measured along those axes. autoCenterOfMass holds the measured centre even when a script's own
// centre is used.
struct MassProps {
  btTransform comFrame = btTransform::getIdentity();
  btVector3 inertia{1, 1, 1};
  Vec3 autoCenterOfMass{0};
};

// Mass spread over the solid colliders by volume; inertia about the centre of mass, turned to
// its principal axes.
MassProps ComputeMass(const std::vector<ColliderRecord*>& solids, float mass, const Rigidbody& rb) {
  MassProps out;
  float total = 0;
  for (auto* c : solids) total += c->volume;
  btVector3 autoCom(0, 0, 0);
  std::vector<float> share(solids.size());
  for (size_t i = 0; i < solids.size(); ++i) {
    // Volumes 1 and 3 give shares of 0.25 and 0.75. Equal shares stand in when the total is zero,
    // which avoids dividing by it.
    share[i] = total > 0 ? solids[i]->volume / total : 1.0f / float(solids.size());
    autoCom += solids[i]->local.getOrigin() * share[i];
  }
  out.autoCenterOfMass = bt::ToGlm(autoCom);
  const btVector3 com = PhysicsAccess::CustomCenterOfMass(rb)
                            ? bt::ToBt(PhysicsAccess::CenterOfMassSetting(rb))
                            : autoCom;
  if (solids.empty()) {
    // No shape to measure: a unit cube's inertia.
    out.inertia = btVector3(1, 1, 1) * (mass / 6.0f);
    out.comFrame = btTransform(btQuaternion::getIdentity(), com);
    return out;
  }
  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (size_t i = 0; i < solids.size(); ++i) {
    const float m = mass * share[i];
    const btMatrix3x3& r = solids[i]->local.getBasis();
    const btVector3 d = solids[i]->unitInertia * m;
    tensor = tensor + r.scaled(d) * r.transpose();
    // Parallel axis term for a collider away from the centre of mass: 2 kg at (3, 0, 0) adds
    // nothing about x and 18 about y and z.
    const btVector3 e = solids[i]->local.getOrigin() - com;
    const btScalar ee = e.dot(e);
    tensor = tensor + btMatrix3x3(m * (ee - e.x() * e.x()), -m * e.x() * e.y(), -m * e.x() * e.z(),
                                  -m * e.y() * e.x(), m * (ee - e.y() * e.y()), -m * e.y() * e.z(),
                                  -m * e.z() * e.x(), -m * e.z() * e.y(), m * (ee - e.z() * e.z()));
  }
  btMatrix3x3 axes;
  // Works in place: the principal moments end up on the tensor's diagonal and the rotation to
  // their axes in `axes`.
  tensor.diagonalize(axes, btScalar(1e-7), 32);
  // Bullet reads a zero inertia component as infinite, which would lock that axis, so each one
  // stays above zero.
  const btScalar floor = mass * 1e-6f;
  out.inertia = btVector3(std::max(tensor[0][0], floor), std::max(tensor[1][1], floor),
                          std::max(tensor[2][2], floor));
  out.comFrame = btTransform(axes, com);
  return out;
}

bool IsIdentity(const btTransform& t) {
  const btQuaternion q = t.getRotation();
  // q and -q are the same rotation, hence the absolute value of w.
  return t.getOrigin().length2() < 1e-12f && std::abs(std::abs(q.w()) - 1) < 1e-7f;
}

// Shape pose of a collider in its body's object rigid frame.
btTransform LocalPose(const ColliderRecord& c, const Object& bodyObj) {
  const btTransform offset(btQuaternion::getIdentity(), bt::ToBt(c.builtCenter * c.builtScale));
  const Object& obj = c.Obj();
  if (&obj == &bodyObj) return offset;
  Vec3 position;
  Quat rotation;
  PoseInBody(obj, bodyObj, position, rotation);
  return bt::Pose(position, rotation) * offset;
}

}  // namespace

// Replaces c.shape, so anything in Bullet that still points at the old shape must be dropped, or
// the shape retired, before this call.
void PhysicsWorld::Backend::BuildShape(ColliderRecord& c) {
  const Collider& col = *c.collider;
  const Object& obj = c.Obj();
  c.builtShape = col.Shape();
  c.builtCenter = col.center;
  c.builtScale = ColliderScale(c);
  c.builtTrigger = col.isTrigger;
  c.builtLayer = obj.Layer();
  c.shape = MakeShape(c.builtShape, c.builtScale, c.volume);
  c.shape->setUserPointer(&c);
  // Taken for mass 1, so that ComputeMass can scale it by the collider's share.
  c.shape->calculateLocalInertia(1, c.unitInertia);
  c.rayBound = RayBound(c);
  c.built = true;
}

void PhysicsWorld::Backend::Rebuild(BodyRecord& b) {
  Rigidbody& rb = *b.rb;
  const Object& obj = b.Obj();
  const btTransform objPose = RigidPose(obj);
  // A body in the world carries its live velocities over; otherwise the ones stored on the
  // Rigidbody are used.
  const bool had = b.body && b.inWorld;
  btVector3 lin = had ? b.body->getLinearVelocity() : bt::ToBt(PhysicsAccess::StoredVelocity(rb));
  btVector3 ang =
      had ? b.body->getAngularVelocity() : bt::ToBt(PhysicsAccess::StoredAngularVelocity(rb));
  const btVector3 oldCom = had ? b.body->getCenterOfMassPosition() : btVector3(0, 0, 0);

  // Constraint frames and pairs both refer to the old body; they are made again.
  DropJointsOf(b);
  RemoveFromWorld(b);
  for (ColliderRecord* c : b.colliders) {
    if (!c->object) continue;
    world->removeCollisionObject(c->object.get());
    c->object.reset();
  }

  std::vector<ColliderRecord*> solids;
  b.group = b.mask = 0;
  for (ColliderRecord* c : b.colliders) {
    c->local = LocalPose(*c, obj);
    if (&c->Obj() != &obj) {
      PoseInBody(c->Obj(), obj, c->seenPos, c->seenRot);
      c->seenVersion = c->Obj().PoseVersion();
    }
    if (c->IsTrigger()) continue;
    solids.push_back(c);
    b.group |= GroupOf(c->Layer());
    b.mask |= MaskOf(c->Layer());
  }

  const float mass = std::max(rb.mass, kMinMass);
  const MassProps props = ComputeMass(solids, mass, rb);
  b.comFrame = props.comFrame;
  b.comInverse = b.comFrame.inverse();
  b.autoCenterOfMass = props.autoCenterOfMass;
  b.inertia = bt::ToGlm(props.inertia);

  // One collider whose frame is the body's frame is used as it is: Bullet then sweeps it for
  // continuous collision itself. Anything else goes into a compound.
  btCollisionShape* shape = nullptr;
  // Same order as the compound's children, so parts[i] stands for child i.
  b.parts = solids;
  const btTransform toBody = b.comInverse;
  // A lone box centred at (0, 1, 0) passes with the automatic centre of mass, as that lies at (0,
  // 1, 0) too and the offsets cancel.
  if (solids.size() == 1 && IsIdentity(toBody * solids[0]->local)) {
    b.compound.reset();
    shape = solids[0]->shape.get();
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, int(solids.size()));
    for (ColliderRecord* c : solids) compound->addChildShape(toBody * c->local, c->shape.get());
    b.compound = std::move(compound);
    shape = b.compound.get();
  }
  btVector3 lo, hi;
  shape->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 extent = hi - lo;
  const btScalar thinnest = std::min({extent.x(), extent.y(), extent.z()});
  // Half the thinnest side: a 1 x 0.2 x 2 body sweeps with 0.1.
  b.sweepRadius = solids.empty() ? 0 : std::max<btScalar>(0.5f * thinnest, kMinExtent);

  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, props.inertia);
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kTagBody);
  } else {
    b.body->setCollisionShape(shape);
  }
  btRigidBody& body = *b.body;
  const btTransform t = objPose * b.comFrame;
  int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (rb.isKinematic) {
    // setMassProps with 0 turns on Bullet's static flag, so the flags gathered here are written
    // back only after it.
    body.setMassProps(0, btVector3(0, 0, 0));
    flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
    if (!b.motion) b.motion = std::make_unique<KinematicState>();
    // Set before the motion state is handed over, because Bullet reads the pose from it at that
    // moment.
    b.motion->target = t;
    body.setMotionState(b.motion.get());
    body.forceActivationState(DISABLE_DEACTIVATION);
    lin = ang = btVector3(0, 0, 0);
  } else {
    body.setMotionState(nullptr);
    body.setMassProps(mass, props.inertia);
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (body.getActivationState() == DISABLE_DEACTIVATION || body.getActivationState() == 0)
      body.forceActivationState(ACTIVE_TAG);
    // builtKinematic still holds the previous build's value here, so a body that has just stopped
    // being kinematic starts at rest.
    if (b.builtKinematic) lin = ang = btVector3(0, 0, 0);
  }
  body.setCollisionFlags(flags);
  body.setDamping(0, 0);
  body.setCenterOfMassTransform(t);
  body.setInterpolationWorldTransform(t);
  body.setLinearFactor(btVector3(rb.freezePositionX ? 0 : 1, rb.freezePositionY ? 0 : 1,
                                 rb.freezePositionZ ? 0 : 1));
  body.setAngularFactor(btVector3(rb.freezeRotationX ? 0 : 1, rb.freezeRotationY ? 0 : 1,
                                  rb.freezeRotationZ ? 0 : 1));
  // Bullet sweeps only convex shapes; compounds get our own sweep after the step.
  const bool ownSweep = rb.continuousCollision && !b.compound;
  body.setCcdMotionThreshold(ownSweep ? b.sweepRadius : 0);
  body.setCcdSweptSphereRadius(ownSweep ? b.sweepRadius : 0);

  // The velocity belongs to the centre of mass, which may have shifted. Spinning at 2 rad/s about
  // z, a shift of 0.5 along x adds 1 along y.
  if (had) lin += ang.cross(t.getOrigin() - oldCom);
  // The factors only limit what forces and impulses add, so velocity along frozen axes has to be
  // removed here.
  body.setLinearVelocity(lin * body.getLinearFactor());
  body.setAngularVelocity(ang * body.getAngularFactor());
  body.updateInertiaTensor();
  // Comes after the flags, because Bullet looks at them when it files the body as static or
  // moving.
  AddToWorld(b);
  if (!rb.isKinematic) {
    if (PhysicsAccess::SleepRequested(rb)) {
      body.forceActivationState(ISLAND_SLEEPING);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
      body.activate(true);
    }
  }
  PhysicsAccess::SleepRequested(rb) = false;

  for (ColliderRecord* c : b.colliders) {
    if (!c->IsTrigger()) continue;
    // Triggers stay out of the body's shape and get objects of their own, placed from the object's
    // pose rather than the centre of mass.
    c->object = std::make_unique<btCollisionObject>();
    c->object->setCollisionShape(c->shape.get());
    c->object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
    c->object->setUserPointer(c);
    c->object->setUserIndex(kTagCollider);
    c->object->forceActivationState(DISABLE_DEACTIVATION);
    c->object->setWorldTransform(objPose * c->local);
    world->addCollisionObject(c->object.get(), int(GroupOf(c->Layer())), int(MaskOf(c->Layer())));
  }

  // The body has its new shape by now, so nothing in it refers to the retired ones.
  b.retiredShapes.clear();
  // The raw field, not the raised mass: otherwise a mass of 0 would differ from 0.0001 and cause a
  // rebuild at every check.
  b.builtMass = rb.mass;
  b.builtKinematic = rb.isKinematic;
  b.builtFreeze = FreezeBits(rb);
  b.builtCcd = rb.continuousCollision;
  b.builtGravity = rb.useGravity;
  b.builtDrag = rb.drag;
  b.builtAngularDrag = rb.angularDrag;
  b.seenPos = obj.Position();
  b.seenRot = obj.Rotation();
  b.seenVersion = obj.PoseVersion();
  b.shapeDirty = false;
}

}  // namespace engine
