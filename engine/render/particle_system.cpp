/*
 * Simulates particles on the CPU, driven by a Stopped, Playing or Paused state. Update feeds frame
 * time to Advance, which moves and expires the living particles, then emits what the bursts and
 * the rate owe for that slice of the cycle. Simulate drives the same Advance in fixed steps and
 * leaves the system paused. Play restarts a stopped system but resumes a paused one where it was.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace eng {

namespace {
constexpr float kStep = 1.0f / 60.0f;
}

// Lists the settings by hand so that the running state keeps its initial values; a new setting
// must be added here or copies lose it.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Behaviour(o),
      duration(o.duration),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      startDelay(o.startDelay),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      startColor(o.startColor),
      startColorAlt(o.startColorAlt),
      endColor(o.endColor),
      endSizeScale(o.endSizeScale),
      gravityModifier(o.gravityModifier),
      drag(o.drag),
      maxParticles(o.maxParticles),
      worldSpace(o.worldSpace),
      additive(o.additive),
      randomSeed(o.randomSeed),
      rateOverTime(o.rateOverTime),
      bursts(o.bursts),
      shape(o.shape),
      shapeRadius(o.shapeRadius),
      coneAngle(o.coneAngle) {}

std::vector<ParticleSystem*> ParticleSystem::Tree(bool withChildren) const {
  // The const_cast lets the const IsAlive share this helper with methods that change the systems.
  if (!withChildren) return {const_cast<ParticleSystem*>(this)};
  return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Restart() {
  _time = 0;
  _emitCarry = 0;
  _nextBurst = 0;
  _emitting = true;
  // Xorshift never leaves zero, so seed 0 is replaced by 1.
  _rng = randomSeed ? randomSeed : 1;
  // Advance walks the bursts with a single index and needs them in time order.
  std::sort(bursts.begin(), bursts.end(),
            [](const Burst& a, const Burst& b) { return a.time < b.time; });
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* p : Tree(withChildren)) {
    if (p->_state == State::Playing) continue;
    if (p->_state == State::Stopped) p->Restart();
    p->_state = State::Playing;
  }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  for (ParticleSystem* p : Tree(withChildren)) {
    p->_state = State::Stopped;
    p->_emitting = false;
    if (clear) p->_particles.clear();
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* p : Tree(withChildren)) p->_particles.clear();
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
  for (ParticleSystem* p : Tree(withChildren)) {
    if (restart || p->_state == State::Stopped) {
      p->_particles.clear();
      p->Restart();
    }
    // Advance emits nothing while Stopped, so the state changes before the loop.
    p->_state = State::Paused;
    // Simulating 0.04 s takes two steps of 1/60 s and one of about 0.0067 s. The 1e-6 avoids an
    // extra sliver of a step from rounding.
    for (float t = 0; t < seconds - 1e-6f; t += kStep) p->Advance(std::min(kStep, seconds - t));
  }
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

bool ParticleSystem::isEmitting() const {
  return _state == State::Playing && _emitting;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  for (ParticleSystem* p : Tree(withChildren))
    if (p->_state != State::Stopped || !p->_particles.empty()) return true;
  return false;
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) {
    _particles.clear();
    // Play restarts only a stopped system, so this makes a reused object begin from time 0.
    _state = State::Stopped;
    Play(false);
  }
}

// A system set up right after AddComponent gets playOnAwake after its OnEnable: start it here.
void ParticleSystem::Start() {
  if (playOnAwake && _state == State::Stopped && _particles.empty()) Play(false);
}

void ParticleSystem::OnDisable() {
  _particles.clear();
  _state = State::Stopped;
}

void ParticleSystem::Update() {
  if (_state == State::Paused) return;
  if (_state == State::Stopped && _particles.empty()) return;
  Advance(Time::deltaTime());
}

float ParticleSystem::Rand01() {
  // xorshift32: cheap, and the same sequence for the same seed on every machine.
  _rng ^= _rng << 13;
  _rng ^= _rng >> 17;
  _rng ^= _rng << 5;
  // The top 24 bits divided by 2^24 are exact in a float, so the result is at least 0 and below 1.
  return static_cast<float>(_rng >> 8) / 16777216.0f;
}

void ParticleSystem::EmitOne() {
  // Particles over the limit are dropped, not owed, and use up no random numbers.
  if (static_cast<int>(_particles.size()) >= maxParticles) return;
  Vector3 dir(0, 1, 0);
  Vector3 offset(0);
  float u = Rand01(), v = Rand01();
  switch (shape) {
    case Shape::Sphere:
    case Shape::Hemisphere: {
      // Picking the height evenly spreads directions evenly over the sphere: u = 0.25 gives y =
      // 0.5 and r of about 0.87.
      float y = shape == Shape::Sphere ? 1.0f - 2.0f * u : u;
      float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
      float a = 6.2831853f * v;
      dir = Vector3(r * std::cos(a), y, r * std::sin(a));
      offset = dir * (shapeRadius * Rand01());
      break;
    }
    case Shape::Cone: {
      // Same idea limited to the cap: at 60 degrees cosMax is 0.5, so y runs from 1 down to 0.5.
      float cosMax = std::cos(glm::radians(Clamp(coneAngle, 0.0f, 90.0f)));
      float y = 1.0f - u * (1.0f - cosMax);
      float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
      float a = 6.2831853f * v;
      dir = Vector3(r * std::cos(a), y, r * std::sin(a));
      // The square root spreads starting points evenly over the disc instead of crowding its
      // centre.
      float ra = 6.2831853f * Rand01(), rr = shapeRadius * std::sqrt(Rand01());
      offset = Vector3(rr * std::cos(ra), 0, rr * std::sin(ra));
      break;
    }
  }
  Particle p;
  p.lifetime = std::max(0.01f, Rand(startLifetime));
  p.size = Rand(startSize);
  p.color = glm::mix(startColor, startColorAlt, Rand01());
  p.rotation = 360.0f * Rand01();
  p.age = 0;
  Vector3 vel = dir * Rand(startSpeed);
  if (worldSpace) {
    const Matrix4x4& m = transform()->localToWorldMatrix();
    p.position = MultiplyPoint3x4(m, offset);
    // Only the rotation is applied, so the object's scale does not change the speed.
    p.velocity = transform()->rotation() * vel;
  } else {
    p.position = offset;
    p.velocity = vel;
  }
  _particles.push_back(p);
}

void ParticleSystem::Advance(float dt) {
  if (dt <= 0) return;
  // Age and move what is alive first, so particles born this step start at their origin.
  const float g = 9.81f * gravityModifier;
  // Local particles need gravity turned into the object's frame to keep falling towards world
  // down.
  Vector3 gravity =
      worldSpace ? Vector3(0, -g, 0) : Inverse(transform()->rotation()) * Vector3(0, -g, 0);
  // Without the floor, drag 12 over a 0.1 s step would give -0.2 and reverse the motion.
  float keep = std::max(0.0f, 1.0f - drag * dt);
  for (auto& p : _particles) {
    p.age += dt;
    p.velocity = p.velocity * keep + gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (_state != State::Playing && _state != State::Paused) return;
  float before = _time;
  _time += dt;
  if (!_emitting) {
    // A finished system counts as playing until its last particle dies.
    if (_particles.empty() && _state == State::Playing && !loop) _state = State::Stopped;
    return;
  }
  float t0 = before - startDelay, t1 = _time - startDelay;
  if (t1 < 0) return;
  // The step that crosses the delay emits only for the part after it: delay 0.8 and a step from
  // 0.75 to 0.85 give 0 to 0.05.
  t0 = std::max(t0, 0.0f);
  float end = std::max(duration, 1e-3f);
  // Bursts and continuous emission within [t0, t1) of the current cycle.
  while (true) {
    float segEnd = std::min(t1, end);
    while (_nextBurst < static_cast<int>(bursts.size()) && bursts[_nextBurst].time < segEnd) {
      if (bursts[_nextBurst].time >= t0 || t0 == 0) Emit(bursts[_nextBurst].count);
      ++_nextBurst;
    }
    if (rateOverTime > 0 && segEnd > t0) {
      // Fractions carry over: 24 a second at 1/60 s adds 0.4 a step, so the third step reaches
      // 1.2, emits one and keeps 0.2.
      _emitCarry += rateOverTime * (segEnd - t0);
      int n = static_cast<int>(_emitCarry);
      _emitCarry -= n;
      Emit(n);
    }
    if (t1 < end) break;
    if (!loop) {
      _emitting = false;
      break;
    }
    // Next cycle: bursts fire again.
    _time -= end;
    t0 = 0;
    t1 -= end;
    _nextBurst = 0;
    if (t1 <= 0) break;
  }
}

}  // namespace eng
