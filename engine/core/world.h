// The engine's object world: creation order, hook dispatch, destruction. Internal to
// engine/core; game code uses GameObject, Behaviour and the Engine frame loop instead.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"

namespace eng {

struct World {
  static World& Get();

  std::vector<GameObject*> objects;      // loaded and persistent objects, creation order (may hold nulls)
  std::vector<GameObject*> templates;    // owned template roots and their trees
  std::vector<Component*> components;    // live components, creation order (may hold nulls)
  std::vector<std::vector<Component*>> byType;  // live components per type id, creation order
  std::vector<Behaviour*> behaviours;    // live behaviours, creation order (may hold nulls)
  // Per phase (Update, FixedUpdate, LateUpdate): the behaviours overriding that hook.
  std::vector<Behaviour*> phases[3];
  std::vector<Handle<Behaviour>> pendingStart;
  std::vector<ObjectId> destroyQueue;
  struct Delayed {
    double time;
    ObjectId id;
  };
  std::vector<Delayed> delayedDestroy;
  int buildingTemplate = 0;
  // While a scene is being built, hooks wait until all its objects exist (then Awake and
  // OnEnable run object by object in creation order), so Awake can find any scene object.
  int holdHooks = 0;
  bool dirtyLists = false;
  size_t holes = 0;  // components taken out of `components` since the last Compact
  // The lowest index holding a hole in each list since the last Compact (SIZE_MAX: none), so
  // Compact closes up only the tail a destroy touched: what is destroyed mid-level (coins,
  // effects) was mostly created last.
  struct Holes {
    size_t objects = SIZE_MAX, components = SIZE_MAX, behaviours = SIZE_MAX;
    size_t phases[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
    std::vector<size_t> byType;           // per type id
    std::vector<std::uint32_t> types;     // type ids with a hole
  } firstHole;

  void Register(GameObject* go);
  void Register(Component* c);
  void Unregister(Component* c);

  // Hooks.
  void Activate(GameObject* go);    // subtree became active in hierarchy
  void Deactivate(GameObject* go);  // subtree stopped being active in hierarchy
  void Awaken(Behaviour* b);
  void Enable(Behaviour* b);
  void Disable(Behaviour* b);

  void RunStarts();
  void RunUpdates();
  void RunFixedUpdates();
  void RunLateUpdates();
  void SendPause(bool paused);

  void QueueDestroy(Object* o);
  void ProcessDestroyQueue();
  void DestroyNow(GameObject* go);
  void DestroyNow(Component* c);
  /// Destroys every non-persistent loaded object (a scene load).
  void UnloadScene();
  /// Destroys everything: loaded, persistent and templates (tests, shutdown).
  void Clear();
  void Compact();
  /// Fires the held hooks of every loaded root object, in creation order.
  void ReleaseHeldHooks();

 private:
  template <class Fn>
  static void ForEachRunning(std::vector<Behaviour*>& list, Fn&& fn);
  void DeleteTree(GameObject* go);
  void CallDestroyHooks(GameObject* go);
};

}  // namespace eng
