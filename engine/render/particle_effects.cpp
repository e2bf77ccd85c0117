/*
 * Builds ready-made particle effects from tables of settings. A table row describes one
 * ParticleSystem: Build picks the effect's own object or a new child as host, adds the component
 * and lets Apply overwrite the settings the row names. Fireworks also creates children itself and
 * varies one burst row in code. Emission and movement are left to ParticleSystem.
 */
#include "engine/render/particle_effects.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng::render::effects {

namespace {
using Shape = ParticleSystem::Shape;
using Range = ParticleSystem::Range;

// One particle system of an effect. Unset settings keep ParticleSystem's defaults; fields are
// in ParticleSystem's order, so rows read like its header.
struct Recipe {
  const char* child = nullptr;  // a child object of this name, or null for the effect's own
  std::optional<float> duration{};
  std::optional<bool> loop{};
  std::optional<bool> playOnAwake{};
  std::optional<float> startDelay{};
  std::optional<Range> startLifetime{};
  std::optional<Range> startSpeed{};
  std::optional<Range> startSize{};
  std::optional<Color> startColor{};
  // Left unset, this stays opaque white, so a row that sets only startColor gets particles
  // anywhere between that colour and white.
  std::optional<Color> startColorAlt{};
  std::optional<Color> endColor{};
  std::optional<float> endSizeScale{};
  std::optional<float> gravityModifier{};
  std::optional<float> drag{};
  std::optional<int> maxParticles{};
  std::optional<bool> additive{};
  std::optional<std::uint32_t> randomSeed{};
  std::optional<float> rateOverTime{};
  std::vector<ParticleSystem::Burst> bursts{};
  std::optional<Shape> shape{};
  std::optional<float> shapeRadius{};
  std::optional<float> coneAngle{};
};

// Runs after AddComponent, so playOnAwake can arrive when OnEnable has already passed;
// ParticleSystem::Start covers that. Recipe has no worldSpace field, so these systems keep its
// default of true.
void Apply(const Recipe& r, ParticleSystem& p) {
// Tests whether the optional is set, not its value, so a row can override a default with false or
// 0. A new Recipe field has no effect until it gets a line below.
#define ENG_APPLY(field) \
  if (r.field) p.field = *r.field
  ENG_APPLY(duration);
  ENG_APPLY(loop);
  ENG_APPLY(playOnAwake);
  ENG_APPLY(startDelay);
  ENG_APPLY(startLifetime);
  ENG_APPLY(startSpeed);
  ENG_APPLY(startSize);
  ENG_APPLY(startColor);
  ENG_APPLY(startColorAlt);
  ENG_APPLY(endColor);
  ENG_APPLY(endSizeScale);
  ENG_APPLY(gravityModifier);
  ENG_APPLY(drag);
  ENG_APPLY(maxParticles);
  ENG_APPLY(additive);
  ENG_APPLY(randomSeed);
  ENG_APPLY(rateOverTime);
  ENG_APPLY(shape);
  ENG_APPLY(shapeRadius);
  ENG_APPLY(coneAngle);
#undef ENG_APPLY
  // Empty stands for unset here, so a row can replace the bursts but not clear them.
  if (!r.bursts.empty()) p.bursts = r.bursts;
}

// Adds one system per row, in order; returns the first.
ParticleSystem* Build(GameObject& go, std::span<const Recipe> rows) {
  ParticleSystem* first = nullptr;
  for (const Recipe& r : rows) {
    GameObject& host = r.child ? *go.CreateChild(r.child) : go;
    auto* p = host.AddComponent<ParticleSystem>();
    Apply(r, *p);
    // The caller gets the first row's system, so the row for the effect's own object belongs
    // first: Play or Stop with children then reaches the rest. No rows would give null.
    if (!first) first = p;
  }
  return first;
}

// clang-format off
const Recipe kCarExplosion[] = {
  {.duration = 0.4f, .playOnAwake = true, .startLifetime = Range{0.5f, 1.0f},
   .startSpeed = Range{2.0f, 7.0f}, .startSize = Range{1.0f, 2.2f},
   .startColor = Color(1.0f, 0.85f, 0.3f, 1), .startColorAlt = Color(1.0f, 0.35f, 0.05f, 1),
   .endColor = Color(0.6f, 0.1f, 0.0f, 0), .endSizeScale = 2.0f, .drag = 2.5f,
   .additive = true, .randomSeed = 11, .bursts = {{0.0f, 60}}, .shapeRadius = 0.8f},
  {.child = "Smoke", .duration = 0.6f, .playOnAwake = true, .startLifetime = Range{1.2f, 2.0f},
   .startSpeed = Range{1.0f, 3.5f}, .startSize = Range{1.5f, 2.5f},
   .startColor = Color(0.25f, 0.24f, 0.23f, 0.8f), .startColorAlt = Color(0.45f, 0.43f, 0.41f, 0.7f),
   .endColor = Color(0.5f, 0.5f, 0.5f, 0), .endSizeScale = 2.5f, .gravityModifier = -0.15f,
   .drag = 1.5f, .randomSeed = 12, .bursts = {{0.05f, 30}}, .shape = Shape::Hemisphere,
   .shapeRadius = 1.0f},
  {.child = "Debris", .duration = 0.2f, .playOnAwake = true, .startLifetime = Range{0.8f, 1.4f},
   .startSpeed = Range{6.0f, 14.0f}, .startSize = Range{0.12f, 0.3f},
   .startColor = Color(1.0f, 0.6f, 0.2f, 1), .startColorAlt = Color(0.2f, 0.2f, 0.2f, 1),
   .endColor = Color(0.1f, 0.1f, 0.1f, 0.6f), .gravityModifier = 1.5f, .randomSeed = 13,
   .bursts = {{0.0f, 25}}, .shape = Shape::Hemisphere},
};

// All 24 sparks leave at time 0 and no rate follows them. Emission ends after 0.1 s, but the
// system keeps playing until the last spark, with a lifetime of at most 0.45 s, is gone.
const Recipe kMetalHit[] = {
  {.duration = 0.1f, .playOnAwake = true, .startLifetime = Range{0.2f, 0.45f},
   .startSpeed = Range{3.0f, 8.0f}, .startSize = Range{0.05f, 0.12f},
   .startColor = Color(1.0f, 0.95f, 0.7f, 1), .startColorAlt = Color(1.0f, 0.6f, 0.2f, 1),
   .endColor = Color(1.0f, 0.3f, 0.0f, 0), .endSizeScale = 0.3f, .gravityModifier = 1.0f,
   .additive = true, .randomSeed = 21, .bursts = {{0.0f, 24}}, .shape = Shape::Cone,
   .shapeRadius = 0.05f, .coneAngle = 60.0f},
};

// At 24 puffs a second living at most 0.9 s, about 22 are alive at once, well under the limit of
// 100. Negative gravity lifts them at 9.81 x 0.05, about 0.49 m/s^2.
const Recipe kExhaustSmoke[] = {
  {.duration = 1.0f, .loop = true, .playOnAwake = true, .startLifetime = Range{0.5f, 0.9f},
   .startSpeed = Range{0.8f, 1.6f}, .startSize = Range{0.12f, 0.2f},
   .startColor = Color(0.55f, 0.55f, 0.56f, 0.45f), .startColorAlt = Color(0.7f, 0.7f, 0.7f, 0.35f),
   .endColor = Color(0.8f, 0.8f, 0.8f, 0), .endSizeScale = 4.0f, .gravityModifier = -0.05f,
   .maxParticles = 100, .randomSeed = 41, .rateOverTime = 24.0f, .shape = Shape::Cone,
   .shapeRadius = 0.03f, .coneAngle = 12.0f},
};

// Both bursts lie inside the 0.5 s of emission; one timed at or after `duration` would not fire.
// playOnAwake stays false, so the caller has to call Play.
const Recipe kGoldBurst[] = {
  {.duration = 0.5f, .startLifetime = Range{0.6f, 1.1f}, .startSpeed = Range{3.0f, 7.0f},
   .startSize = Range{0.15f, 0.3f}, .startColor = Color(1.0f, 0.85f, 0.2f, 1),
   .startColorAlt = Color(1.0f, 1.0f, 0.7f, 1), .endColor = Color(1.0f, 0.6f, 0.0f, 0),
   .gravityModifier = 0.8f, .additive = true, .randomSeed = 51, .bursts = {{0.0f, 40}, {0.2f, 20}},
   .shape = Shape::Cone, .coneAngle = 35.0f},
};

// The rocket; started by Play(true), so it does not play on awake.
const Recipe kFireworksTrail = {
  .duration = 0.9f, .startLifetime = Range{0.4f, 0.6f}, .startSpeed = Range{14.0f, 16.0f},
  .startSize = Range{0.15f, 0.25f}, .startColor = Color(1.0f, 0.9f, 0.6f, 1),
  .startColorAlt = Color(1.0f, 0.7f, 0.3f, 1), .endColor = Color(1.0f, 0.5f, 0.2f, 0),
  .additive = true, .randomSeed = 31, .rateOverTime = 60.0f, .shape = Shape::Cone,
  .shapeRadius = 0.1f, .coneAngle = 4.0f};
// One burst high above; each gets its own place, delay, tint and seed.
const Recipe kFireworksBurst = {
  .duration = 0.1f, .startLifetime = Range{1.0f, 1.6f}, .startSpeed = Range{5.0f, 8.0f},
  .startSize = Range{0.25f, 0.4f}, .startColorAlt = Color(1, 1, 1, 1), .gravityModifier = 0.25f,
  .drag = 1.2f, .additive = true, .bursts = {{0.0f, 90}}};
// clang-format on
}  // namespace

ParticleSystem* CarExplosion(GameObject& go) {
  return Build(go, kCarExplosion);
}
ParticleSystem* MetalHit(GameObject& go) {
  return Build(go, kMetalHit);
}
ParticleSystem* ExhaustSmoke(GameObject& go) {
  return Build(go, kExhaustSmoke);
}
ParticleSystem* GoldBurst(GameObject& go) {
  return Build(go, kGoldBurst);
}

// The trail sits on `go` and the bursts on children, so Play(true) on the returned trail starts
// all four clocks together and each startDelay sets when its burst opens.
ParticleSystem* Fireworks(GameObject& go, Color color) {
  ParticleSystem* trail = Build(go, {&kFireworksTrail, 1});
  const Vector3 spots[3] = {{0, 14, 0}, {-4, 12, 2}, {4, 13, -2}};
  const Color tints[3] = {color, Color(0.3f, 0.8f, 1.0f, 1), Color(1.0f, 0.9f, 0.2f, 1)};
  for (int i = 0; i < 3; ++i) {
    Recipe burst = kFireworksBurst;
    // Gives 0.8, 1.1 and 1.4 s; the first burst opens while the trail, which emits for 0.9 s, is
    // still running.
    burst.startDelay = 0.8f + 0.3f * i;
    burst.startColor = tints[i];
    // The same tint at zero alpha; unset, it would be the default transparent white.
    burst.endColor = Color(tints[i].r, tints[i].g, tints[i].b, 0);
    // Seeds 32, 33 and 34, after the trail's 31. With a shared seed the bursts would draw the same
    // random numbers and spread identically.
    burst.randomSeed = 32 + i;
    // A Recipe holds no position, so the child is made and placed here, and `child` stays null to
    // make Build use it directly.
    GameObject* c = go.CreateChild("Burst" + std::to_string(i));
    c->transform()->SetLocalPosition(spots[i]);
    Build(*c, {&burst, 1});
  }
  return trail;
}

}  // namespace eng::render::effects
