// PoolUtils: the game's facade over the object pools. "Pools" holds the effects,
// "Pool_Sound" the one-shot sound players.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/pool/spawn_pool.h"

namespace Tamsel {

class PoolUtils {
 public:
  static constexpr const char* POOL_KEY = "Pools";
  static constexpr const char* POOL_SOUND_KEY = "Pool_Sound";
  /// Instances registered for a later bulk return (ClearTemp); survives scene loads.
  static inline std::vector<eng::Handle<eng::Transform>> PoolSpawnTempList;

  static eng::Transform* Spawn(std::string_view templateName, eng::Vector3 position,
                               eng::Quaternion rotation);
  static eng::Transform* Spawn(const eng::Transform* templ, eng::Vector3 position,
                               eng::Quaternion rotation);
  template <class T>
  static T* Spawn(std::string_view templateName, eng::Vector3 p, eng::Quaternion r) {
    return Component<T>(Spawn(templateName, p, r));
  }
  template <class T>
  static T* Spawn(const eng::Transform* templ, eng::Vector3 p, eng::Quaternion r) {
    return Component<T>(Spawn(templ, p, r));
  }
  /// Returns the instance now, only if its object is itself active (a second return is a no-op).
  static void Despawn(eng::Transform* t);
  static void Despawn(eng::Transform* t, float time);

  static eng::Transform* SpawnByKey(std::string_view key, std::string_view templateName,
                                    eng::Vector3 p, eng::Quaternion r);
  static eng::Transform* SpawnByKey(std::string_view key, const eng::Transform* templ,
                                    eng::Vector3 p, eng::Quaternion r);
  template <class T>
  static T* SpawnByKey(std::string_view key, std::string_view name, eng::Vector3 p,
                       eng::Quaternion r) {
    return Component<T>(SpawnByKey(key, name, p, r));
  }
  template <class T>
  static T* SpawnByKey(std::string_view key, const eng::Transform* templ, eng::Vector3 p,
                       eng::Quaternion r) {
    return Component<T>(SpawnByKey(key, templ, p, r));
  }
  static void DespawnByKey(std::string_view key, eng::Transform* t);
  static void DespawnByKey(std::string_view key, eng::Transform* t, float time);

  static eng::Transform* SpawnSound(std::string_view templateName, eng::Vector3 p,
                                    eng::Quaternion r);
  static eng::Transform* SpawnSound(const eng::Transform* templ, eng::Vector3 p, eng::Quaternion r);
  template <class T>
  static T* SpawnSound(std::string_view name, eng::Vector3 p, eng::Quaternion r) {
    return Component<T>(SpawnSound(name, p, r));
  }
  template <class T>
  static T* SpawnSound(const eng::Transform* templ, eng::Vector3 p, eng::Quaternion r) {
    return Component<T>(SpawnSound(templ, p, r));
  }
  static void DespawnSound(eng::Transform* t);
  static void DespawnSound(eng::Transform* t, float time);

  /// A plain copy of the template at the pose, destroyed after `duration` seconds when > 0.
  static eng::Transform* SpawnInstantiate(const eng::Transform* templ, eng::Vector3 p,
                                          eng::Quaternion r, float duration = 0);
  static void AddTemp(eng::Transform* t);
  /// Returns every listed instance to "Pools" (in list order), then empties the list.
  static void ClearTemp();

  /// Builds the scene's pools: "Pools" with the "MetalHit" and "CarExplosion" templates (where
  /// registered in the resources) and "Pool_Sound" with "sound_pool". Scenes call it once.
  static void CreateScenePools();

 private:
  template <class T>
  static T* Component(eng::Transform* t) {
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
  }
};

}  // namespace Tamsel
