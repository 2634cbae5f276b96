// The parts of a step that are ours: velocities before Bullet simulates, the sweep of compound
// bodies after, and objects taking their bodies' poses.
#include <algorithm>

#include "engine/physics/PhysicsBackend.h"

namespace engine {

namespace {

// Stops a compound body at the first thing its centre's sphere would have passed through.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const BodyRecord& b, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), self(b) {
    m_collisionFilterGroup = int(b.group);
    m_collisionFilterMask = int(b.mask);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj == self.body.get() || !obj->hasContactResponse()) return false;
    return self.body->checkCollideWith(obj);
  }
  const BodyRecord& self;
};

}  // namespace

// v <- max(0, 1 - drag h) (v + g h + F h / m), and the same for the angular velocity, with
// frozen axes held still. Bullet's own gravity and damping are off.
void PhysicsWorld::Backend::Integrate(float step) {
  const btVector3 gravity = bt::ToBt(owner.Gravity());
  bodies.ForEach([&](BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    Vec3& force = PhysicsAccess::Force(rb);
    Vec3& torque = PhysicsAccess::Torque(rb);
    const bool pushed = force != Vec3(0) || torque != Vec3(0);
    if (!b.inWorld || b.builtKinematic) {
      force = torque = Vec3(0);
      if (b.inWorld) {
        b.preLinear = b.body->getLinearVelocity();
        b.preAngular = b.body->getAngularVelocity();
      }
      return;
    }
    btRigidBody& body = *b.body;
    if (!body.isActive()) {
      if (!pushed) {
        b.preLinear = b.preAngular = btVector3(0, 0, 0);
        return;
      }
      body.activate(true);
    }
    btVector3 v = body.getLinearVelocity();
    btVector3 w = body.getAngularVelocity();
    btVector3 dv = bt::ToBt(force) * (step / std::max(b.builtMass, 1e-4f));
    if (rb.useGravity) dv += gravity * step;
    v += dv;
    w += body.getInvInertiaTensorWorld() * bt::ToBt(torque) * step;
    v *= std::max(0.0f, 1 - rb.drag * step);
    w *= std::max(0.0f, 1 - rb.angularDrag * step);
    body.setLinearVelocity(v * body.getLinearFactor());
    body.setAngularVelocity(w * body.getAngularFactor());
    force = torque = Vec3(0);
    b.preLinear = body.getLinearVelocity();
    b.preAngular = body.getAngularVelocity();
    b.preStep = body.getWorldTransform();
  });
}

void PhysicsWorld::Backend::SweepCompounds() {
  bodies.ForEach([&](BodyRecord& b) {
    if (!b.Dynamic() || !b.compound || !b.builtCcd || !b.body->isActive()) return;
    const btTransform to = b.body->getWorldTransform();
    const btVector3 motion = to.getOrigin() - b.preStep.getOrigin();
    if (motion.length() <= b.sweepRadius) return;
    btSphereShape sphere(b.sweepRadius);
    btTransform from = to;
    from.setOrigin(b.preStep.getOrigin());
    SweepCallback hit(b, from.getOrigin(), to.getOrigin());
    world->convexSweepTest(&sphere, from, to, hit,
                           world->getDispatchInfo().m_allowedCcdPenetration);
    if (!hit.hasHit() || hit.m_closestHitFraction >= 1) return;
    btTransform stop = to;
    stop.setOrigin(b.preStep.getOrigin() + motion * hit.m_closestHitFraction);
    b.body->setCenterOfMassTransform(stop);
    b.body->setInterpolationWorldTransform(stop);
  });
}

// Parents first, so a child body's pose is not dragged by its parent's being written after.
// Each object moved also keeps where it was before the step, for drawing between steps.
void PhysicsWorld::Backend::WritePoses() {
  stepped.clear();
  for (BodyRecord* b : writeOrder) {
    if (!b->inWorld) continue;
    Object& obj = b->Obj();
    const Vec3 fromPos = obj.Position();
    const Quat fromRot = obj.Rotation();
    if (b->builtKinematic) {
      if (!b->moveTarget) continue;
      obj.SetPositionAndRotation(b->movePos, b->moveRot);
      b->moveTarget = false;
    } else if (b->body->isActive()) {
      const btTransform pose = b->ObjectPose();
      obj.SetPositionAndRotation(bt::ToGlm(pose.getOrigin()), bt::ToGlm(pose.getRotation()));
      MoveTriggers(*b, pose);
      stepped.push_back(b);
    } else {
      continue;
    }
    b->seenPos = obj.Position();
    b->seenRot = obj.Rotation();
    b->seenVersion = obj.PoseVersion();
    obj.SetStepMotion(fromPos, fromRot);
  }
  // What these writes moved stays on the moved list: a body written here has seen its own
  // pose and costs the next sync one comparison, but a sleeping body below a moved one was
  // carried along and must be put where its object now is.
}

}  // namespace engine
