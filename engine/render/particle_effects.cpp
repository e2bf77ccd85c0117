#include "engine/render/particle_effects.h"

namespace eng::render::effects {

ParticleSystem* CarExplosion(GameObject& go) {
  auto* fire = go.AddComponent<ParticleSystem>();
  fire->playOnAwake = true;
  fire->duration = 0.4f;
  fire->bursts = {{0.0f, 60}};
  fire->startLifetime = {0.5f, 1.0f};
  fire->startSpeed = {2.0f, 7.0f};
  fire->startSize = {1.0f, 2.2f};
  fire->startColor = Color(1.0f, 0.85f, 0.3f, 1);
  fire->startColorAlt = Color(1.0f, 0.35f, 0.05f, 1);
  fire->endColor = Color(0.6f, 0.1f, 0.0f, 0);
  fire->endSizeScale = 2.0f;
  fire->drag = 2.5f;
  fire->shapeRadius = 0.8f;
  fire->additive = true;
  fire->randomSeed = 11;

  auto* smoke = go.CreateChild("Smoke")->AddComponent<ParticleSystem>();
  smoke->playOnAwake = true;
  smoke->duration = 0.6f;
  smoke->bursts = {{0.05f, 30}};
  smoke->startLifetime = {1.2f, 2.0f};
  smoke->startSpeed = {1.0f, 3.5f};
  smoke->startSize = {1.5f, 2.5f};
  smoke->startColor = Color(0.25f, 0.24f, 0.23f, 0.8f);
  smoke->startColorAlt = Color(0.45f, 0.43f, 0.41f, 0.7f);
  smoke->endColor = Color(0.5f, 0.5f, 0.5f, 0);
  smoke->endSizeScale = 2.5f;
  smoke->gravityModifier = -0.15f;
  smoke->drag = 1.5f;
  smoke->shape = ParticleSystem::Shape::Hemisphere;
  smoke->shapeRadius = 1.0f;
  smoke->randomSeed = 12;

  auto* debris = go.CreateChild("Debris")->AddComponent<ParticleSystem>();
  debris->playOnAwake = true;
  debris->duration = 0.2f;
  debris->bursts = {{0.0f, 25}};
  debris->startLifetime = {0.8f, 1.4f};
  debris->startSpeed = {6.0f, 14.0f};
  debris->startSize = {0.12f, 0.3f};
  debris->startColor = Color(1.0f, 0.6f, 0.2f, 1);
  debris->startColorAlt = Color(0.2f, 0.2f, 0.2f, 1);
  debris->endColor = Color(0.1f, 0.1f, 0.1f, 0.6f);
  debris->gravityModifier = 1.5f;
  debris->shape = ParticleSystem::Shape::Hemisphere;
  debris->randomSeed = 13;
  return fire;
}

ParticleSystem* MetalHit(GameObject& go) {
  auto* p = go.AddComponent<ParticleSystem>();
  p->playOnAwake = true;
  p->duration = 0.1f;
  p->bursts = {{0.0f, 24}};
  p->startLifetime = {0.2f, 0.45f};
  p->startSpeed = {3.0f, 8.0f};
  p->startSize = {0.05f, 0.12f};
  p->startColor = Color(1.0f, 0.95f, 0.7f, 1);
  p->startColorAlt = Color(1.0f, 0.6f, 0.2f, 1);
  p->endColor = Color(1.0f, 0.3f, 0.0f, 0);
  p->endSizeScale = 0.3f;
  p->gravityModifier = 1.0f;
  p->shape = ParticleSystem::Shape::Cone;
  p->coneAngle = 60.0f;
  p->shapeRadius = 0.05f;
  p->additive = true;
  p->randomSeed = 21;
  return p;
}

ParticleSystem* Fireworks(GameObject& go, Color color) {
  auto* trail = go.AddComponent<ParticleSystem>();
  trail->duration = 0.9f;
  trail->rateOverTime = 60.0f;
  trail->startLifetime = {0.4f, 0.6f};
  trail->startSpeed = {14.0f, 16.0f};
  trail->startSize = {0.15f, 0.25f};
  trail->startColor = Color(1.0f, 0.9f, 0.6f, 1);
  trail->startColorAlt = Color(1.0f, 0.7f, 0.3f, 1);
  trail->endColor = Color(1.0f, 0.5f, 0.2f, 0);
  trail->shape = ParticleSystem::Shape::Cone;
  trail->coneAngle = 4.0f;
  trail->shapeRadius = 0.1f;
  trail->additive = true;
  trail->randomSeed = 31;

  const Vector3 spots[3] = {{0, 14, 0}, {-4, 12, 2}, {4, 13, -2}};
  const Color tints[3] = {color, Color(0.3f, 0.8f, 1.0f, 1), Color(1.0f, 0.9f, 0.2f, 1)};
  for (int i = 0; i < 3; ++i) {
    GameObject* c = go.CreateChild("Burst" + std::to_string(i));
    c->transform()->SetLocalPosition(spots[i]);
    auto* b = c->AddComponent<ParticleSystem>();
    b->startDelay = 0.8f + 0.3f * i;
    b->duration = 0.1f;
    b->bursts = {{0.0f, 90}};
    b->startLifetime = {1.0f, 1.6f};
    b->startSpeed = {5.0f, 8.0f};
    b->startSize = {0.25f, 0.4f};
    b->startColor = tints[i];
    b->startColorAlt = Color(1, 1, 1, 1);
    b->endColor = Color(tints[i].r, tints[i].g, tints[i].b, 0);
    b->gravityModifier = 0.25f;
    b->drag = 1.2f;
    b->additive = true;
    b->randomSeed = 32 + i;
  }
  return trail;
}

ParticleSystem* ExhaustSmoke(GameObject& go) {
  auto* p = go.AddComponent<ParticleSystem>();
  p->playOnAwake = true;
  p->loop = true;
  p->duration = 1.0f;
  p->rateOverTime = 24.0f;
  p->startLifetime = {0.5f, 0.9f};
  p->startSpeed = {0.8f, 1.6f};
  p->startSize = {0.12f, 0.2f};
  p->startColor = Color(0.55f, 0.55f, 0.56f, 0.45f);
  p->startColorAlt = Color(0.7f, 0.7f, 0.7f, 0.35f);
  p->endColor = Color(0.8f, 0.8f, 0.8f, 0);
  p->endSizeScale = 4.0f;
  p->gravityModifier = -0.05f;
  p->shape = ParticleSystem::Shape::Cone;
  p->coneAngle = 12.0f;
  p->shapeRadius = 0.03f;
  p->maxParticles = 100;
  p->randomSeed = 41;
  return p;
}

ParticleSystem* GoldBurst(GameObject& go) {
  auto* p = go.AddComponent<ParticleSystem>();
  p->duration = 0.5f;
  p->bursts = {{0.0f, 40}, {0.2f, 20}};
  p->startLifetime = {0.6f, 1.1f};
  p->startSpeed = {3.0f, 7.0f};
  p->startSize = {0.15f, 0.3f};
  p->startColor = Color(1.0f, 0.85f, 0.2f, 1);
  p->startColorAlt = Color(1.0f, 1.0f, 0.7f, 1);
  p->endColor = Color(1.0f, 0.6f, 0.0f, 0);
  p->gravityModifier = 0.8f;
  p->shape = ParticleSystem::Shape::Cone;
  p->coneAngle = 35.0f;
  p->additive = true;
  p->randomSeed = 51;
  return p;
}

}  // namespace eng::render::effects
