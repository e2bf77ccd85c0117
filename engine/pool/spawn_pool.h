// Object pools: named pools of reusable instances, spawned (activated at a pose) and
// despawned (deactivated and kept) instead of created and destroyed.
//
//   SpawnPool* pool = PoolManager::Create("Pools");
//   pool->AddItem(Resources::Load("MetalHit"), {.preload = 4});
//   Transform* fx = pool->Spawn("MetalHit", position, rotation);
//   pool->Despawn(fx, 1.5f);
//
// Instances are children of the pool's object, named after their template. A pool grows
// when every instance is out, up to an optional limit. A delayed despawn belongs to one
// spawn: if the instance came back and went out again meanwhile, the old timer does nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng::pool {

struct ItemSettings {
  int preload = 0;             // instances made (inactive) when the item is added
  int limit = 0;               // most instances at once; 0 = no limit
  bool recycleOldest = false;  // at the limit, take back the oldest spawned instance
};

class SpawnPool : public Behaviour {
  ENG_COMPONENT(SpawnPool)
 public:
  SpawnPool() = default;
  /// A copy has the items and settings, not the instances.
  SpawnPool(const SpawnPool& o);

  /// Registry name; the object's name when empty at Awake.
  std::string poolName;

  /// Adds an item made from `templ` (a template or a scene object), named after it.
  /// Adding the same template again only updates its settings.
  void AddItem(const GameObject* templ, ItemSettings settings = {});
  bool HasItem(std::string_view itemName) const;

  /// Takes an inactive instance of the item (or makes one), places it at the world pose,
  /// activates it and returns its transform. Null, after one log error, for an unknown item
  /// or when the item is at its limit.
  Transform* Spawn(std::string_view itemName, Vector3 position, Quaternion rotation);
  /// The same for a template; an unknown template becomes a new item.
  Transform* Spawn(const Transform* templ, Vector3 position, Quaternion rotation);
  /// Deactivates the instance and keeps it. An instance already despawned, or not of this
  /// pool, is left alone (the latter with a warning).
  void Despawn(Transform* instance);
  /// Despawns after `seconds` of game time (at once for <= 0).
  void Despawn(Transform* instance, float seconds);
  void DespawnAll();

  bool IsSpawned(const Transform* instance) const;
  int CountSpawned(std::string_view itemName) const;
  int CountTotal(std::string_view itemName) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Instance {
    Handle<Transform> t;
    unsigned generation = 0;  // counts spawns
    bool out = false;
    unsigned long long spawnOrder = 0;
  };
  struct Item {
    std::string name;
    Handle<GameObject> templ;
    ItemSettings settings;
    std::vector<Instance> instances;
  };
  struct Pending {
    Handle<Transform> t;
    unsigned generation;
    double due;
  };
  Item* FindItem(std::string_view name);
  const Item* FindItem(std::string_view name) const;
  Instance* FindInstance(const Transform* t, Item** item = nullptr);
  const Instance* FindInstance(const Transform* t) const;
  Instance* MakeInstance(Item& item);
  Transform* SpawnFrom(Item& item, Vector3 position, Quaternion rotation);
  void Prune(Item& item);

  std::vector<Item> _items;
  std::vector<Pending> _pending;
  unsigned long long _spawns = 0;
};

namespace PoolManager {
/// The pool registered under `name`; null after one log error when there is none.
SpawnPool* Get(std::string_view name);
/// The same without the log line.
SpawnPool* TryGet(std::string_view name);
/// A new root object `name` with a SpawnPool registered under that name.
SpawnPool* Create(const std::string& name);
}  // namespace PoolManager

}  // namespace eng::pool
