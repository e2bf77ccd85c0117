/*
 * Funnels the spawn and despawn variants into a few helpers that look the pool up by key at each
 * call, so no pool pointer is kept here. CreateScenePools makes the two pools that the fixed-key
 * calls rely on; without a pool, a spawn gives null and a despawn does nothing. SpawnInstantiate
 * bypasses the pools, while AddTemp and ClearTemp share a static list of instances to send back
 * together.
 */
#include "game/framework/pool_utils.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/framework/pool_constants.h"

namespace Tamsel {

namespace {
using eng::pool::PoolManager::Get;

eng::Transform* SpawnIn(std::string_view key, std::string_view name, eng::Vector3 p,
                        eng::Quaternion r) {
  eng::pool::SpawnPool* pool = Get(key);
  return pool ? pool->Spawn(name, p, r) : nullptr;
}
eng::Transform* SpawnIn(std::string_view key, const eng::Transform* t, eng::Vector3 p,
                        eng::Quaternion r) {
  eng::pool::SpawnPool* pool = Get(key);
  return pool ? pool->Spawn(t, p, r) : nullptr;
}
// `delayed` is separate from `time` so that a delayed call with time 0 still takes the pool's
// timed path. The active check is made when the return is requested, not when the delay ends.
void DespawnIn(std::string_view key, eng::Transform* t, float time, bool delayed) {
  if (!t || !t->gameObject()->activeSelf()) return;
  eng::pool::SpawnPool* pool = Get(key);
  if (!pool) return;
  if (delayed)
    pool->Despawn(t, time);
  else
    pool->Despawn(t);
}
}  // namespace

eng::Transform* PoolUtils::Spawn(std::string_view n, eng::Vector3 p, eng::Quaternion r) {
  return SpawnIn(POOL_KEY, n, p, r);
}
eng::Transform* PoolUtils::Spawn(const eng::Transform* t, eng::Vector3 p, eng::Quaternion r) {
  return SpawnIn(POOL_KEY, t, p, r);
}
void PoolUtils::Despawn(eng::Transform* t) {
  DespawnIn(POOL_KEY, t, 0, false);
}
void PoolUtils::Despawn(eng::Transform* t, float time) {
  DespawnIn(POOL_KEY, t, time, true);
}

eng::Transform* PoolUtils::SpawnByKey(std::string_view key, std::string_view n, eng::Vector3 p,
                                      eng::Quaternion r) {
  return SpawnIn(key, n, p, r);
}
eng::Transform* PoolUtils::SpawnByKey(std::string_view key, const eng::Transform* t, eng::Vector3 p,
                                      eng::Quaternion r) {
  return SpawnIn(key, t, p, r);
}
void PoolUtils::DespawnByKey(std::string_view key, eng::Transform* t) {
  DespawnIn(key, t, 0, false);
}
void PoolUtils::DespawnByKey(std::string_view key, eng::Transform* t, float time) {
  DespawnIn(key, t, time, true);
}

eng::Transform* PoolUtils::SpawnSound(std::string_view n, eng::Vector3 p, eng::Quaternion r) {
  return SpawnIn(POOL_SOUND_KEY, n, p, r);
}
eng::Transform* PoolUtils::SpawnSound(const eng::Transform* t, eng::Vector3 p, eng::Quaternion r) {
  return SpawnIn(POOL_SOUND_KEY, t, p, r);
}
void PoolUtils::DespawnSound(eng::Transform* t) {
  DespawnIn(POOL_SOUND_KEY, t, 0, false);
}
void PoolUtils::DespawnSound(eng::Transform* t, float time) {
  DespawnIn(POOL_SOUND_KEY, t, time, true);
}

// The copy belongs to no pool. With a duration of 0 or less nothing here destroys it, so its
// lifetime is the caller's concern.
eng::Transform* PoolUtils::SpawnInstantiate(const eng::Transform* templ, eng::Vector3 p,
                                            eng::Quaternion r, float duration) {
  if (!templ) return nullptr;
  eng::GameObject* copy = eng::Instantiate(templ->gameObject(), p, r);
  if (!copy) return nullptr;
  if (duration > 0) eng::Destroy(copy, duration);
  return copy->transform();
}

void PoolUtils::AddTemp(eng::Transform* t) {
  PoolSpawnTempList.emplace_back(t);
}

void PoolUtils::ClearTemp() {
  if (PoolSpawnTempList.empty()) return;
  // The list is moved out before the loop, so an AddTemp made during a despawn goes into the fresh
  // list instead of disturbing the iteration. Instances destroyed in the meantime read as null and
  // are skipped.
  auto list = std::move(PoolSpawnTempList);
  PoolSpawnTempList.clear();
  for (auto& h : list)
    if (eng::Transform* t = h.Get()) Despawn(t);
}

void PoolUtils::CreateScenePools() {
  eng::pool::SpawnPool* effects = eng::pool::PoolManager::Create(POOL_KEY);
  for (const char* name : {game::PoolConstants::MetalHit, game::PoolConstants::CarExplosion}) {
    // A missing effect template costs only a warning; the other one is still added.
    if (eng::GameObject* t = eng::Resources::Load(name))
      effects->AddItem(t, {.preload = 2});
    else
      eng::Log::Warning(std::string("PoolUtils: no template '") + name + "' for the pool 'Pools'");
  }
  // The template is registered only when the name is free, so a later call reuses it. This has to
  // come before the Load below, which fetches it by that name.
  if (!eng::Resources::Has("sound_pool"))
    eng::Resources::Register("sound_pool", [](eng::GameObject& root) {
      root.AddComponent<eng::AudioSource>();  // non-positional one-shot player
    });
  eng::pool::SpawnPool* sounds = eng::pool::PoolManager::Create(POOL_SOUND_KEY);
  sounds->AddItem(eng::Resources::Load("sound_pool"), {.preload = 8});
}

}  // namespace Tamsel
