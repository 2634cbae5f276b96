// Joints on Bullet. Fixed, hinge and character joints are 6-DoF constraints with locked linear
// axes; the spring joint is a force we apply ourselves. Break limits are loads read back from
// the solver after the step (Bullet's own threshold is a per-row impulse, which is not the same).
#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/SpringJoint.h"

namespace engine {

namespace {

constexpr float kLockErp = 0.8f;  // how much of a joint's error the solver corrects per step

// Joint axes: x along `axis`, y along `swing` made perpendicular to it (any perpendicular when
// the two are parallel), z completing the frame.
btMatrix3x3 JointBasis(Vec3 axis, Vec3 swing) {
  Vec3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vec3(1, 0, 0);
  Vec3 y = swing - x * glm::dot(swing, x);
  if (glm::length(y) < 1e-4f) {
    const Vec3 ref = std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    y = ref - x * glm::dot(ref, x);
  }
  y = glm::normalize(y);
  const Vec3 z = glm::cross(x, y);
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

// The kind is known from registration, so the settings are read without a checked cast.
Vec3 SwingAxisOf(const JointRecord& j) {
  if (j.kind == JointRecord::kCharacter)
    return static_cast<const CharacterJoint&>(*j.joint).swingAxis;
  return Vec3(0, 1, 0);
}

Vec3 AxisOf(const JointRecord& j) {
  if (j.kind == JointRecord::kCharacter) return static_cast<const CharacterJoint&>(*j.joint).axis;
  if (j.kind == JointRecord::kHinge) return static_cast<const HingeJoint&>(*j.joint).axis;
  return Vec3(1, 0, 0);
}

float Rad(float degrees) {
  return degrees * kDeg2Rad;
}

// The settings that can change without making the constraint again.
JointParams ParamsOf(const JointRecord& j) {
  if (j.kind == JointRecord::kCharacter) {
    const auto& c = static_cast<const CharacterJoint&>(*j.joint);
    return {c.lowTwistLimit.limit,       c.lowTwistLimit.bounciness, c.highTwistLimit.limit,
            c.highTwistLimit.bounciness, c.swing1Limit.limit,        c.swing1Limit.bounciness,
            c.swing2Limit.limit,         c.swing2Limit.bounciness,   c.twistLimitSpring.spring,
            c.twistLimitSpring.damper,   c.swingLimitSpring.spring,  c.swingLimitSpring.damper};
  }
  if (j.kind == JointRecord::kHinge) {
    const auto& h = static_cast<const HingeJoint&>(*j.joint);
    return {h.useLimits ? 1.0f : 0.0f,
            h.limits.min,
            h.limits.max,
            h.limits.bounciness,
            h.useSpring ? 1.0f : 0.0f,
            h.spring.spring,
            h.spring.damper,
            h.spring.targetPosition,
            0,
            0,
            0,
            0};
  }
  return {};
}

// Angles are the own body's turn relative to the connected side, as Bullet measures them.
void SetAngularRange(btGeneric6DofSpring2Constraint& c, int axis, float lo, float hi) {
  btVector3 lower, upper;
  c.getAngularLowerLimit(lower);
  c.getAngularUpperLimit(upper);
  lower[axis] = lo;
  upper[axis] = hi;
  c.setAngularLowerLimit(lower);
  c.setAngularUpperLimit(upper);
}

void ConfigureHinge(btGeneric6DofSpring2Constraint& c, const HingeJoint& h) {
  if (h.useLimits)
    SetAngularRange(c, 0, Rad(h.limits.min), Rad(h.limits.max));
  else
    SetAngularRange(c, 0, 1, -1);  // lower above upper: free
  c.setBounce(3, h.limits.bounciness);
}

struct CharacterAxes {
  float lo[3], hi[3], bounce[3];
  SoftJointLimitSpring spring[3];
};

CharacterAxes AxesOf(const CharacterJoint& j) {
  const float s1 = Rad(std::abs(j.swing1Limit.limit)), s2 = Rad(std::abs(j.swing2Limit.limit));
  return {{Rad(j.lowTwistLimit.limit), -s1, -s2},
          {Rad(j.highTwistLimit.limit), s1, s2},
          {std::max(j.lowTwistLimit.bounciness, j.highTwistLimit.bounciness),
           j.swing1Limit.bounciness, j.swing2Limit.bounciness},
          {j.twistLimitSpring, j.swingLimitSpring, j.swingLimitSpring}};
}

// Twist about x, swings about y and z. An axis with a springy limit is free in Bullet; the
// spring beyond the limit is ours (SpringTorque), applied before each step.
void ConfigureCharacter(btGeneric6DofSpring2Constraint& c, const CharacterJoint& j) {
  const CharacterAxes axes = AxesOf(j);
  for (int i = 0; i < 3; ++i) {
    if (axes.spring[i].spring > 0)
      SetAngularRange(c, i, 1, -1);
    else
      SetAngularRange(c, i, axes.lo[i], axes.hi[i]);
    c.setBounce(3 + i, axes.bounce[i]);
  }
}

// The effective inertia the solver sees for a turn about a joint axis.
float AxisInertia(const JointRecord& j, const btVector3& axis) {
  btScalar inverse = axis.dot(j.a->body->getInvInertiaTensorWorld() * axis);
  if (j.b && !j.b->builtKinematic)
    inverse += axis.dot(j.b->body->getInvInertiaTensorWorld() * axis);
  return inverse > 0 ? float(1 / inverse) : 0.0f;
}

// A spring-damper on one joint axis, given how far the joint is past where the spring rests.
// Solved implicitly (backward Euler on that axis), so it stays stable however stiff: Bullet's
// own 6-DoF springs are explicit and its constraint softness diverges once it is large.
// Returns the torque applied to the own body.
btVector3 SpringTorque(JointRecord& j, int axis, float excess, const SoftJointLimitSpring& s,
                       float h) {
  btRigidBody& a = *j.a->body;
  btRigidBody* b = j.b && !j.b->builtKinematic ? j.b->body.get() : nullptr;
  const btVector3 dir = j.constraint->getAxis(axis);
  const float inertia = AxisInertia(j, dir);
  if (inertia <= 0) return btVector3(0, 0, 0);
  const btVector3 wb = j.b ? j.b->body->getAngularVelocity() : btVector3(0, 0, 0);
  const float rate = float((a.getAngularVelocity() - wb).dot(dir));
  const float k = std::max(s.spring, 0.0f), c = std::max(s.damper, 0.0f);
  const float soft = h * h * k + h * c;
  const float impulse = -inertia * (h * k * excess + soft * rate) / (inertia + soft);
  a.setAngularVelocity(a.getAngularVelocity() + a.getInvInertiaTensorWorld() * dir * impulse);
  if (b)
    b->setAngularVelocity(b->getAngularVelocity() - b->getInvInertiaTensorWorld() * dir * impulse);
  a.activate(true);
  if (b) b->activate(true);
  return dir * (impulse / h);
}

btTransform ObjectPoseOf(const BodyRecord& b) {
  return b.ObjectPose();
}

}  // namespace

void PhysicsWorld::Backend::DropConstraint(JointRecord& j) {
  if (j.constraint) {
    world->removeConstraint(j.constraint.get());
    j.constraint.reset();
  }
  j.a = j.b = nullptr;
  j.dirty = true;
}

void PhysicsWorld::Backend::DropJointsOf(BodyRecord& b) {
  joints.ForEach([&](JointRecord& j) {
    if (j.a == &b || j.b == &b) DropConstraint(j);
  });
}

void PhysicsWorld::Backend::RefreshJoints() {
  joints.ForEach([&](JointRecord& j) {
    if (j.broken) return;
    Joint& joint = *j.joint;
    auto own = bodyByObject.find(&joint.Owner());
    BodyRecord* a = own == bodyByObject.end() ? nullptr : own->second;
    Rigidbody* connected = joint.connectedBody.Get();
    BodyRecord* b = connected ? PhysicsAccess::Record(*connected) : nullptr;
    if (connected != j.builtConnected) {
      // Tied to another body now: its frame is taken afresh.
      if (connected) j.framesCaptured = false;
      j.builtConnected = connected;
      DropConstraint(j);
    }
    if (connected) j.hadConnected = true;
    if (joint.anchor != j.builtAnchor || AxisOf(j) != j.builtAxis ||
        SwingAxisOf(j) != j.builtSwingAxis || joint.autoConfigureConnectedAnchor != j.builtAuto ||
        (!joint.autoConfigureConnectedAnchor && joint.connectedAnchor != j.builtConnectedAnchor) ||
        joint.enableCollision != j.builtCollision) {
      j.framesCaptured = j.framesCaptured && joint.anchor == j.builtAnchor &&
                         AxisOf(j) == j.builtAxis && SwingAxisOf(j) == j.builtSwingAxis &&
                         joint.connectedAnchor == j.builtConnectedAnchor;
      DropConstraint(j);
    }
    if (j.a != a || j.b != b) DropConstraint(j);
    // A joint whose connected body is gone holds nothing until it is given another.
    const bool ready = a && a->inWorld && (connected ? b && b->inWorld : !j.hadConnected);
    if (!ready) {
      if (j.constraint || j.a) DropConstraint(j);
      return;
    }
    if (j.dirty) {
      j.a = a;
      j.b = b;
      BuildJoint(j);
    } else if (j.constraint && ParamsOf(j) != j.builtParams) {
      j.builtParams = ParamsOf(j);
      if (j.kind == JointRecord::kHinge)
        ConfigureHinge(*j.constraint, static_cast<HingeJoint&>(joint));
      if (j.kind == JointRecord::kCharacter)
        ConfigureCharacter(*j.constraint, static_cast<CharacterJoint&>(joint));
      a->body->activate(true);
      if (b) b->body->activate(true);
    }
  });
}

void PhysicsWorld::Backend::BuildJoint(JointRecord& j) {
  Joint& joint = *j.joint;
  BodyRecord& a = *j.a;
  const Vec3 scaleA = glm::abs(a.Obj().LossyScale());
  if (!j.framesCaptured) {
    const btTransform poseA = ObjectPoseOf(a);
    j.frameA = btTransform(JointBasis(AxisOf(j), SwingAxisOf(j)), bt::ToBt(joint.anchor * scaleA));
    const btTransform worldFrame = poseA * j.frameA;
    const btTransform poseB = j.b ? ObjectPoseOf(*j.b) : btTransform::getIdentity();
    const Vec3 scaleB = j.b ? glm::abs(j.b->Obj().LossyScale()) : Vec3(1);
    j.frameB = poseB.inverse() * worldFrame;
    if (joint.autoConfigureConnectedAnchor) {
      joint.connectedAnchor = bt::ToGlm(j.frameB.getOrigin()) / glm::max(scaleB, Vec3(1e-6f));
    } else {
      j.frameB.setOrigin(bt::ToBt(joint.connectedAnchor * scaleB));
    }
    j.framesCaptured = true;
  }
  j.builtAnchor = joint.anchor;
  j.builtAxis = AxisOf(j);
  j.builtSwingAxis = SwingAxisOf(j);
  j.builtConnectedAnchor = joint.connectedAnchor;
  j.builtAuto = joint.autoConfigureConnectedAnchor;
  j.builtCollision = joint.enableCollision;
  j.builtParams = ParamsOf(j);
  j.dirty = false;
  a.body->activate(true);
  if (j.b) j.b->body->activate(true);
  if (j.kind == JointRecord::kSpring) return;  // a force, applied each step

  const btTransform inA = a.comInverse * j.frameA;
  const btTransform inB = j.b ? j.b->comInverse * j.frameB : j.frameB;
  btRigidBody& bodyB = j.b ? *j.b->body : btTypedConstraint::getFixedBody();
  auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*a.body, bodyB, inA, inB, RO_XYZ);
  c->setLinearLowerLimit(btVector3(0, 0, 0));
  c->setLinearUpperLimit(btVector3(0, 0, 0));
  c->setAngularLowerLimit(btVector3(0, 0, 0));
  c->setAngularUpperLimit(btVector3(0, 0, 0));
  for (int axis = 0; axis < 6; ++axis) c->setParam(BT_CONSTRAINT_STOP_ERP, kLockErp, axis);
  if (j.kind == JointRecord::kHinge) ConfigureHinge(*c, static_cast<HingeJoint&>(joint));
  if (j.kind == JointRecord::kCharacter)
    ConfigureCharacter(*c, static_cast<CharacterJoint&>(joint));
  c->setJointFeedback(&j.feedback);
  c->enableFeedback(true);
  world->addConstraint(c.get(), !joint.enableCollision);
  j.constraint = std::move(c);
}

// Before the step: spring joints push, springy limits and hinge springs get their stiffness for
// this step, and the solver's load report is cleared.
void PhysicsWorld::Backend::ApplyJointForces(float step) {
  joints.ForEach([&](JointRecord& j) {
    j.feedback = btJointFeedback();
    j.springForce = Vec3(0);
    j.springTorque = btVector3(0, 0, 0);
    if (j.broken || j.dirty || !j.a) return;
    if (j.kind == JointRecord::kCharacter && j.constraint) {
      const CharacterAxes axes = AxesOf(static_cast<CharacterJoint&>(*j.joint));
      j.constraint->calculateTransforms();
      for (int i = 0; i < 3; ++i) {
        if (axes.spring[i].spring <= 0) continue;
        const float angle = float(j.constraint->getAngle(i));
        const float excess = angle - std::clamp(angle, axes.lo[i], axes.hi[i]);
        if (excess != 0) j.springTorque += SpringTorque(j, i, excess, axes.spring[i], step);
      }
    }
    if (j.kind == JointRecord::kHinge && j.constraint) {
      auto& h = static_cast<HingeJoint&>(*j.joint);
      if (h.useSpring) {
        j.constraint->calculateTransforms();
        const float off = float(j.constraint->getAngle(0)) - Rad(h.spring.targetPosition);
        j.springTorque += SpringTorque(j, 0, off, {h.spring.spring, h.spring.damper}, step);
      }
    }
    if (j.kind != JointRecord::kSpring) return;
    auto& sj = static_cast<SpringJoint&>(*j.joint);
    BodyRecord& a = *j.a;
    const btTransform poseA = a.ObjectPose();
    const btVector3 pa = poseA * j.frameA.getOrigin();
    const btVector3 pb = j.b ? j.b->ObjectPose() * j.frameB.getOrigin() : j.frameB.getOrigin();
    const btVector3 d = pb - pa;
    const float dist = float(d.length());
    const float lo = std::min(sj.minDistance, sj.maxDistance);
    const float excess = dist - std::clamp(dist, lo, sj.maxDistance);
    if (dist < 1e-6f || excess == 0) return;
    const btVector3 n = d / dist;
    auto velocityAt = [](const BodyRecord* b, const btVector3& p) {
      if (!b || b->builtKinematic)
        return b ? b->body->getVelocityInLocalPoint(p - b->body->getCenterOfMassPosition())
                 : btVector3(0, 0, 0);
      return b->body->getVelocityInLocalPoint(p - b->body->getCenterOfMassPosition());
    };
    const float closing = float((velocityAt(j.b, pb) - velocityAt(&a, pa)).dot(n));
    const btVector3 f = n * (sj.spring * excess + sj.damper * closing);
    if (f.length2() == 0) return;
    j.springForce = bt::ToGlm(f);
    a.rb->AddForceAtPosition(bt::ToGlm(f), bt::ToGlm(pa));
    if (j.b && !j.b->builtKinematic) j.b->rb->AddForceAtPosition(-bt::ToGlm(f), bt::ToGlm(pb));
  });
}

void PhysicsWorld::Backend::LetGo(JointRecord& j, std::vector<Joint*>& broken) {
  j.a->body->activate(true);
  if (j.b) j.b->body->activate(true);
  DropConstraint(j);
  j.broken = true;
  broken.push_back(j.joint);
}

// Before the step: a joint that can bear no load at all (break force or torque 0) holds
// nothing, so it lets go before the solver could pull its bodies together once more.
void PhysicsWorld::Backend::DropJointsWithoutStrength() {
  std::vector<Joint*> broken;
  joints.ForEach([&](JointRecord& j) {
    if (j.broken || !j.a || j.dirty || !j.joint) return;
    if (j.joint->breakForce <= 0 || j.joint->breakTorque <= 0) LetGo(j, broken);
  });
  for (Joint* joint : broken) joint->GetWorld().Destroy(joint);
}

// After the step: a joint whose load went over its limits lets go and its component goes.
void PhysicsWorld::Backend::BreakJoints(float step) {
  (void)step;
  std::vector<Joint*> broken;
  joints.ForEach([&](JointRecord& j) {
    if (j.broken || !j.a || j.dirty) return;
    Vec3 force(0), torque(0);
    if (j.kind == JointRecord::kSpring) {
      force = j.springForce;
    } else if (j.constraint) {
      force = bt::ToGlm(j.feedback.m_appliedForceBodyA);
      const btVector3 anchor = j.a->ObjectPose() * j.frameA.getOrigin();
      const btVector3 arm = j.a->body->getCenterOfMassPosition() - anchor;
      torque = bt::ToGlm(j.feedback.m_appliedTorqueBodyA + j.springTorque +
                         arm.cross(j.feedback.m_appliedForceBodyA));
    } else {
      return;
    }
    Joint& joint = *j.joint;
    PhysicsAccess::SetLoad(joint, force, torque);
    const bool over = !(glm::length(force) <= joint.breakForce) ||
                      !(glm::length(torque) <= joint.breakTorque) || joint.breakForce <= 0 ||
                      joint.breakTorque <= 0;
    if (over) LetGo(j, broken);
  });
  for (Joint* joint : broken) joint->GetWorld().Destroy(joint);
}

}  // namespace engine
