#pragma once
// Small effects: smoke, sparks, coins. Simulated every frame in scaled time, also in headless
// runs, with a generator of its own so that effects never change the game's random draws.
// Drawn as small lit cubes (debris, sparks) or as soft round camera-facing puffs (smoke, dust),
// which are blended over the scene after everything solid, the farthest first.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {

enum class ParticleShape { Cone = 0, Sphere = 1 };
enum class ParticleSpace { Local = 0, World = 1 };
enum class ParticleRender { Cube = 0, Billboard = 1 };
template <>
inline constexpr int kEnumCount<ParticleShape> = 2;
template <>
inline constexpr int kEnumCount<ParticleSpace> = 2;
template <>
inline constexpr int kEnumCount<ParticleRender> = 2;

// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0;
  int count = 10;
};

template <>
struct FieldTraits<ParticleBurst> : PlainTraits<ParticleBurst> {
  static void Load(const Json& j, ParticleBurst& v, LoadContext& ctx);
  static Json Save(const ParticleBurst& v);
};

struct Particle {
  Vec3 position{0, 0, 0};  // in the simulation space
  Vec3 velocity{0, 0, 0};
  float age = 0, lifetime = 1;
  float size = 0.1f;
  Color color{1, 1, 1, 1};
};

class ParticleSystem : public Component {
 public:
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5;       // seconds of one cycle
  float emissionRate = 10;  // particles per second while playing
  std::vector<ParticleBurst> bursts;
  Vec2 startLifetime{1, 1};    // seconds, drawn between x and y
  Vec2 startSpeed{5, 5};       // units per second
  Vec2 startSize{0.1f, 0.1f};  // edge length
  Color startColor{1, 1, 1, 1};
  Color startColorMax{1, 1, 1, 1};  // each particle's colour lies between the two
  float endSizeFactor = 1;          // size at the end of a particle's life, as a factor
  float endAlpha = 1;               // alpha at the end of its life, as a factor
  float gravityModifier = 0;        // times the world's gravity (9.81 down)
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25;  // cone half-angle, degrees, about the object's +z
  float shapeRadius = 0;  // emission from within this radius
  ParticleSpace simulationSpace = ParticleSpace::Local;
  int maxParticles = 500;
  int seed = 1;
  ParticleRender renderMode = ParticleRender::Cube;
  float softness = 1;  // billboards: outer part of a puff's radius over which it fades, 0..1
  // Called when Play() starts a stopped system and when Stop() stops a playing one (a skid's
  // smoke can start and end the skid marks with it).
  Event onPlay, onStop;

  void Play();
  void Stop();   // stops emitting; the particles alive play out
  void Clear();  // removes the particles alive
  void Emit(int count);
  // Playing from Play() until Stop(), or until a non-looping cycle ends and its particles die.
  // Play() on a playing system does not restart it.
  bool IsPlaying() const { return playing_; }
  bool IsStopped() const { return !playing_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  size_t ParticleCount() const { return particles_.size(); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Where a particle is drawn from: the object's matrix in local space, identity in world.
  Mat4 SimulationToWorld() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  static void Fields(FieldList<ParticleSystem>& f);

 private:
  void Simulate(float dt);
  void EmitDue(float from, float to);
  void Spawn();
  Random random_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
};

}  // namespace engine
