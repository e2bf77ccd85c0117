// Explosion: a pooled effect that returns itself to "Pools" `TimeDestroy` seconds after each
// spawn. A return by other code cancels the timer, so it never returns the next use early.
#pragma once

#include "engine/core/routine.h"
#include "game/framework/mono_base.h"

namespace game {

class Explosion : public Tamsel::MonoBase {
  ENG_COMPONENT(Explosion)
 public:
  Explosion() = default;
  Explosion(const Explosion&) = default;

  float TimeDestroy = 1;  // seconds out of the pool per spawn

  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::Routine DespawnRoutine();
};

}  // namespace game
