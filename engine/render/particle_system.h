// ParticleSystem: camera-facing sprites emitted in bursts or continuously, simulated on the
// CPU in the Update hook (so effects behave the same with no graphics context).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/texture.h"

namespace eng {

class ParticleSystem final : public Behaviour {
  ENG_COMPONENT(ParticleSystem)
 public:
  ParticleSystem() = default;
  /// Copies the settings; the copy starts with no particles and stopped.
  ParticleSystem(const ParticleSystem& o);

  struct Range {
    float min;
    float max;
  };
  struct Burst {
    float time;  // seconds after the start (and after startDelay)
    int count;
  };
  /// Emission shapes; directions are about the local +Y axis (the object's up).
  enum class Shape { Sphere, Hemisphere, Cone };
  struct Particle {
    Vector3 position;  // world space (or local when !worldSpace)
    Vector3 velocity;
    float age;
    float lifetime;
    float size;
    Color color;     // start colour; faded towards endColor over the life
    float rotation;  // degrees
  };

  // Main settings.
  float duration = 1.0f;  // seconds of emission per cycle
  bool loop = false;
  bool playOnAwake = false;  // plays each time the object becomes active (pooled effects)
  float startDelay = 0.0f;
  Range startLifetime{1.0f, 1.0f};
  Range startSpeed{5.0f, 5.0f};
  Range startSize{0.2f, 0.2f};
  Color startColor{1, 1, 1, 1};
  Color startColorAlt{1, 1, 1, 1};  // each particle picks a colour between the two
  Color endColor{1, 1, 1, 0};       // colour at the end of its life
  float endSizeScale = 1.0f;        // size multiplier at the end of its life
  float gravityModifier = 0.0f;     // x 9.81 m/s^2 downwards
  float drag = 0.0f;                // fraction of speed lost per second
  int maxParticles = 1000;
  bool worldSpace = true;  // particles stay where they were emitted when the object moves
  bool additive = false;   // glowing (sparks, fire) instead of alpha-blended (smoke)
  std::uint32_t randomSeed = 1;

  // Emission.
  float rateOverTime = 0.0f;  // particles per second while emitting
  std::vector<Burst> bursts;

  // Shape.
  Shape shape = Shape::Sphere;
  float shapeRadius = 0.1f;
  float coneAngle = 25.0f;  // degrees from +Y

  /// Starts emitting (resumes after Simulate); with children, every system below too.
  void Play(bool withChildren = true);
  /// Stops emitting; existing particles live out their life unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  /// Advances `seconds` at once (from the start when `restart`) and leaves the system paused;
  /// Play then continues from there.
  void Simulate(float seconds, bool withChildren = true, bool restart = true);
  /// Emits `count` particles now, whatever the state.
  void Emit(int count);

  bool isPlaying() const { return _state == State::Playing; }
  bool isPaused() const { return _state == State::Paused; }
  bool isEmitting() const;
  /// Playing or still showing particles (with children: any system below too).
  bool IsAlive(bool withChildren = true) const;
  int particleCount() const { return static_cast<int>(_particles.size()); }
  float time() const { return _time; }
  const std::vector<Particle>& particles() const { return _particles; }

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void Update() override;

 private:
  enum class State { Stopped, Playing, Paused };
  std::vector<ParticleSystem*> Tree(bool withChildren) const;
  void Restart();
  void Advance(float dt);
  void EmitOne();
  float Rand01();
  float Rand(Range r) { return r.min + (r.max - r.min) * Rand01(); }

  State _state = State::Stopped;
  float _time = 0;       // seconds since Play, including the delay
  float _emitCarry = 0;  // fractional particles owed by rateOverTime
  int _nextBurst = 0;
  bool _emitting = false;
  std::uint32_t _rng = 1;
  std::vector<Particle> _particles;
};

}  // namespace eng
