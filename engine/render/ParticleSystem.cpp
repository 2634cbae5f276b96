/*
 * Emits, moves and retires the particles of one effect. Each Update steps the living ones, drops
 * those past their lifetime, then has EmitDue spawn what falls due in the stretch of the cycle
 * just passed, so removed particles make room under maxParticles. Two flags steer this: emitting_
 * holds while a cycle runs, playing_ also while the last particles of a finished cycle play out.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.28318530718f;
}  // namespace

void FieldTraits<ParticleBurst>::Load(const Json& j, ParticleBurst& v, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("time") || !j.contains("count"))
    ctx.Fail("a burst is {\"time\": seconds (at least 0), \"count\": whole number (at least 0)}");
  v.time = LoadNumber<float>(j["time"], ctx);
  v.count = LoadNumber<int>(j["count"], ctx);
  if (v.time < 0 || v.count < 0)
    ctx.Fail("a burst is {\"time\": seconds (at least 0), \"count\": whole number (at least 0)}");
}

Json FieldTraits<ParticleBurst>::Save(const ParticleBurst& v) {
  return Json{{"time", v.time}, {"count", v.count}};
}

void ParticleSystem::Awake() {
  random_.Seed(seed);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // A switched-off effect is gone, as if it had never played.
  Clear();
  // Set directly and not through Stop, so onStop is not called.
  playing_ = emitting_ = false;
}

void ParticleSystem::Play() {
  // While a finished cycle's particles play out, emitting_ is already false, so Play starts a new
  // cycle then and leaves those particles alive.
  if (playing_ && emitting_) return;
  playing_ = emitting_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  onPlay.Invoke();
}

void ParticleSystem::Stop() {
  const bool wasPlaying = playing_;
  // Cleared before the event, so a handler that calls Stop again does not raise it twice.
  playing_ = emitting_ = false;
  if (wasPlaying) onStop.Invoke();
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

Mat4 ParticleSystem::SimulationToWorld() const {
  return simulationSpace == ParticleSpace::Local ? Owner().LocalToWorld() : Mat4(1);
}

void ParticleSystem::Update() {
  Simulate(GetTime().deltaTime);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  Vec3 gravity{0, -kGravity * gravityModifier, 0};
  // Local particles turn with the object, so gravity is taken into its space to keep pulling down
  // in the world.
  if (simulationSpace == ParticleSpace::Local) gravity = Owner().InverseTransformDirection(gravity);
  for (auto& p : particles_) {
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.age += dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    // A floor above zero lets the loop below end: with a cycle of 0 the remaining time would never
    // shrink.
    float cycle = std::max(duration, 1e-3f);
    float from = cycleTime_, to = cycleTime_ + dt;
    // A long frame may cross several cycles. With duration 5, cycleTime_ 4.9 and dt 0.2, this
    // emits for 4.9 to 5, wraps, and the call after the loop emits for 0 to 0.1.
    while (emitting_ && to >= cycle) {
      EmitDue(from, cycle);
      if (!looping) {
        emitting_ = false;
      } else {
        from = 0;
        to -= cycle;
      }
    }
    if (emitting_) EmitDue(from, to);
    cycleTime_ = to;
  }
  // A finished cycle that is not repeated plays out its particles, then stops.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

// The range includes its start but not its end, so a burst on the border of two frames fires once,
// and one at or past the cycle's end does not fire.
void ParticleSystem::EmitDue(float from, float to) {
  for (const auto& b : bursts)
    if (b.time >= from && b.time < to) Emit(b.count);
  // Fractions carry over: at 10 per second and frames of 0.016 s the debt grows by 0.16 a frame
  // and yields a particle on the seventh, keeping 0.12.
  emitDebt_ += std::max(emissionRate, 0.0f) * (to - from);
  int n = int(emitDebt_);
  emitDebt_ -= float(n);
  Emit(n);
}

void ParticleSystem::Spawn() {
  if (int(particles_.size()) >= maxParticles) return;
  Vec3 dir, pos;
  if (shape == ParticleShape::Cone) {
    float cosMax = std::cos(Clamp(shapeAngle, 0.0f, 180.0f) * kDeg2Rad);
    // Drawing the cosine, not the angle, spreads directions evenly over the cone instead of
    // crowding them round the axis.
    float c = random_.Range(cosMax, 1.0f);
    float s = std::sqrt(std::max(0.0f, 1 - c * c));
    float phi = random_.Range(0.0f, kTwoPi);
    dir = {s * std::cos(phi), s * std::sin(phi), c};
    // The square root spreads starts evenly over the disc: a draw of 0.25 lands at half the
    // radius, inside which lies a quarter of the area.
    float r = shapeRadius * std::sqrt(random_.Value());
    float a = random_.Range(0.0f, kTwoPi);
    pos = {r * std::cos(a), r * std::sin(a), 0};
  } else {
    float z = random_.Range(-1.0f, 1.0f);
    float s = std::sqrt(std::max(0.0f, 1 - z * z));
    float phi = random_.Range(0.0f, kTwoPi);
    dir = {s * std::cos(phi), s * std::sin(phi), z};
    pos = dir * (shapeRadius * random_.Value());
  }
  Particle p;
  p.velocity = dir * random_.Range(startSpeed.x, startSpeed.y);
  p.position = pos;
  if (simulationSpace == ParticleSpace::World) {
    // Placed in the world once at birth, so the object can move on without dragging the particle
    // along.
    p.position = Owner().TransformPoint(pos);
    p.velocity = Owner().TransformDirection(p.velocity);
  }
  p.lifetime = std::max(random_.Range(startLifetime.x, startLifetime.y), 1e-3f);
  p.size = random_.Range(startSize.x, startSize.y);
  p.color = glm::mix(startColor, startColorMax, random_.Value());
  particles_.push_back(p);
}

void ParticleSystem::Fields(FieldList<ParticleSystem>& f) {
  f.Add("playOnAwake", &ParticleSystem::playOnAwake);
  f.Add("looping", &ParticleSystem::looping);
  f.Add("duration", &ParticleSystem::duration, Above(0));
  f.Add("emissionRate", &ParticleSystem::emissionRate, AtLeast(0));
  f.Add("bursts", &ParticleSystem::bursts);
  f.Add("startLifetime", &ParticleSystem::startLifetime, AtLeast(0));
  f.Add("startSpeed", &ParticleSystem::startSpeed);
  f.Add("startSize", &ParticleSystem::startSize, AtLeast(0));
  f.Add("startColor", &ParticleSystem::startColor);
  f.Add("startColorMax", &ParticleSystem::startColorMax);
  f.Add("endSizeFactor", &ParticleSystem::endSizeFactor);
  f.Add("endAlpha", &ParticleSystem::endAlpha);
  f.Add("gravityModifier", &ParticleSystem::gravityModifier);
  f.Add("shape", &ParticleSystem::shape);
  f.Add("shapeAngle", &ParticleSystem::shapeAngle);
  f.Add("shapeRadius", &ParticleSystem::shapeRadius, AtLeast(0));
  f.Add("simulationSpace", &ParticleSystem::simulationSpace);
  f.Add("maxParticles", &ParticleSystem::maxParticles, AtLeast(0));
  f.Add("seed", &ParticleSystem::seed);
  f.Add("renderMode", &ParticleSystem::renderMode);
  f.Add("softness", &ParticleSystem::softness, Between(0, 1));
  f.Add("onPlay", &ParticleSystem::onPlay);
  f.Add("onStop", &ParticleSystem::onStop);
  f.Method("Play", &ParticleSystem::Play);
  f.Method("Stop", &ParticleSystem::Stop);
  f.Method("Clear", &ParticleSystem::Clear);
}

DASHPILE_COMPONENT(ParticleSystem)

}  // namespace engine
