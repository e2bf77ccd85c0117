// The game's particle effects, built onto an object (templates, pools, the level).
// Each adds its systems to `go` (and children) and returns the root system.
#pragma once

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"

namespace eng::render::effects {

/// Fire ball, smoke and flying debris; plays when its object becomes active (pooled).
ParticleSystem* CarExplosion(GameObject& go);
/// Short burst of sparks along the object's up axis; plays when activated (pooled).
ParticleSystem* MetalHit(GameObject& go);
/// A rocket trail and coloured bursts high above; starts with Play(true).
ParticleSystem* Fireworks(GameObject& go, Color color = Color(1.0f, 0.35f, 0.2f, 1));
/// Continuous grey puffs along the object's up axis; rotate the object to aim it.
ParticleSystem* ExhaustSmoke(GameObject& go);
/// Shower of gold glints (coins, rewards).
ParticleSystem* GoldBurst(GameObject& go);

}  // namespace eng::render::effects
