/*
 * Each enable starts a routine that waits TimeDestroy seconds and then despawns the object;
 * disabling it stops the wait.
 */
#include "game/level/explosion.h"

#include "game/framework/pool_utils.h"

namespace game {

void Explosion::OnEnable() {
  Tamsel::MonoBase::OnEnable();
  StartRoutine(DespawnRoutine());
}

void Explosion::OnDisable() {
  StopAllRoutines();
}

eng::Routine Explosion::DespawnRoutine() {
  co_await eng::Wait(TimeDestroy);
  Tamsel::PoolUtils::Despawn(transform());
}

}  // namespace game
