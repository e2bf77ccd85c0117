// Object pools (spawn_pool.h): items, instances, spawning and the named registry.
//
// clang-format off
// Index of this file:
// [SECTION] registry
// [SECTION] lifecycle
// [SECTION] items and instances
// [SECTION] spawning and despawning
// [SECTION] counts
// [SECTION] pool manager
// clang-format on
#include "engine/pool/spawn_pool.h"

#include <algorithm>
#include <map>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng::pool {

// [SECTION] registry

namespace {
// The map is built on first use, so it does not depend on the order in which static objects are
// initialised. std::less<> allows lookups by string_view without building a string.
std::map<std::string, Handle<SpawnPool>, std::less<>>& Registry() {
  static std::map<std::string, Handle<SpawnPool>, std::less<>> r;
  return r;
}
}  // namespace

// [SECTION] lifecycle

SpawnPool::SpawnPool(const SpawnPool& o) : Behaviour(o), poolName(o.poolName) {
  // Items are copied with an empty instance list: the instances belong to the source pool, and the
  // copy has to make its own.
  for (const Item& i : o._items) _items.push_back(Item{i.name, i.templ, i.settings, {}});
}

void SpawnPool::Awake() {
  if (poolName.empty()) poolName = gameObject()->name;
  auto& r = Registry();
  auto it = r.find(poolName);
  if (it != r.end() && it->second.Get() && it->second.Get() != this)
    Log::Warning("pool '" + poolName + "' registered twice; the newer one is used");
  // The newest pool takes over the name. An older one keeps its items and instances but can no
  // longer be found by name.
  r[poolName] = this;
  for (Item& item : _items)
    while (static_cast<int>(item.instances.size()) < item.settings.preload) MakeInstance(item);
}

void SpawnPool::OnDestroy() {
  // Erases the entry only if it points to this pool or to one that is gone. Otherwise, destroying
  // an older pool would unregister the newer one that took its name.
  auto it = Registry().find(poolName);
  if (it != Registry().end() && (it->second.Get() == this || !it->second.Get()))
    Registry().erase(it);
}

// [SECTION] items and instances

SpawnPool::Item* SpawnPool::FindItem(std::string_view name) {
  for (Item& i : _items)
    if (i.name == name) return &i;
  return nullptr;
}
const SpawnPool::Item* SpawnPool::FindItem(std::string_view name) const {
  for (const Item& i : _items)
    if (i.name == name) return &i;
  return nullptr;
}

// Searches every item in turn, so the cost grows with the total number of instances. The returned
// pointer goes into a vector and is valid only until that item's list changes. itemOut is left
// untouched when nothing matches.
SpawnPool::Instance* SpawnPool::FindInstance(const Transform* t, Item** itemOut) {
  if (!t) return nullptr;
  for (Item& item : _items)
    for (Instance& in : item.instances)
      if (in.t.Get() == t) {
        if (itemOut) *itemOut = &item;
        return &in;
      }
  return nullptr;
}
const SpawnPool::Instance* SpawnPool::FindInstance(const Transform* t) const {
  return const_cast<SpawnPool*>(this)->FindInstance(t);
}

// Items are keyed by the template's name. Adding a name that already exists replaces its settings
// and template but keeps the instances already made from the old one.
void SpawnPool::AddItem(const GameObject* templ, ItemSettings settings) {
  if (!templ) {
    Log::Error("pool '" + poolName + "': AddItem with a null template");
    return;
  }
  if (Item* existing = FindItem(templ->name)) {
    existing->settings = settings;
    existing->templ = const_cast<GameObject*>(templ);
  } else {
    _items.push_back(Item{templ->name, const_cast<GameObject*>(templ), settings, {}});
  }
  // Preload now when the pool is running, otherwise at Awake.
  if (!Object::IsLive(GetInstanceId()) || !gameObject() || gameObject()->isTemplate()) return;
  // Looked up again because either branch above may have run, and push_back can move the items in
  // memory.
  Item& item = *FindItem(templ->name);
  if (!poolName.empty() && Registry().count(poolName))
    while (static_cast<int>(item.instances.size()) < item.settings.preload) MakeInstance(item);
}

bool SpawnPool::HasItem(std::string_view name) const {
  return FindItem(name) != nullptr;
}

// Drops entries whose object has been destroyed elsewhere. This shifts the list, so Instance
// pointers taken earlier must not be used afterwards.
void SpawnPool::Prune(Item& item) {
  std::erase_if(item.instances, [](const Instance& i) { return !i.t.Get(); });
}

SpawnPool::Instance* SpawnPool::MakeInstance(Item& item) {
  GameObject* src = item.templ.Get();
  if (!src) {
    Log::Error("pool '" + poolName + "': the template of item '" + item.name + "' is gone");
    return nullptr;
  }
  // Clone it inactive so its hooks first run when it is spawned, at its pose.
  bool wasActive = src->activeSelf();
  // The flag is changed on the shared template itself, so it must be put back before any return.
  // That is why the restore comes ahead of the null check on the clone.
  src->SetActiveSelfSilently(false);
  GameObject* go = Instantiate(src, transform(), false);
  src->SetActiveSelfSilently(wasActive);
  if (!go) return nullptr;
  go->SetActiveSelfSilently(false);
  go->name = item.name;
  go->SetActiveSelfSilently(false);
  item.instances.push_back(Instance{go->transform(), 0, false, 0});
  // Valid only until the list next grows or shrinks.
  return &item.instances.back();
}

// [SECTION] spawning and despawning

Transform* SpawnPool::SpawnFrom(Item& item, Vector3 position, Quaternion rotation) {
  // Pruning first keeps destroyed instances from counting towards the limit: with a limit of 3 and
  // one of three entries dead, two remain and a new one can be made.
  Prune(item);
  Instance* pick = nullptr;
  for (Instance& in : item.instances)
    if (!in.out) {
      pick = &in;
      break;
    }
  if (!pick) {
    int limit = item.settings.limit;
    // Reached only when every instance is out. A limit of 0 or less means no limit.
    if (limit > 0 && static_cast<int>(item.instances.size()) >= limit) {
      if (!item.settings.recycleOldest) {
        Log::Error("pool '" + poolName + "': item '" + item.name + "' is at its limit of " +
                   std::to_string(limit));
        return nullptr;
      }
      // The lowest spawnOrder is the longest-running spawn: among 5, 3 and 4, the instance with 3
      // is taken back and reused.
      pick = &*std::min_element(
          item.instances.begin(), item.instances.end(),
          [](const Instance& a, const Instance& b) { return a.spawnOrder < b.spawnOrder; });
      Despawn(pick->t.Get());
    } else {
      pick = MakeInstance(item);
      if (!pick) return nullptr;
    }
  }
  Transform* t = pick->t.Get();
  pick->out = true;
  // A new generation for each spawn makes delayed despawns set during an earlier use stop
  // matching.
  pick->generation++;
  pick->spawnOrder = ++_spawns;
  if (t->parent() != transform()) t->SetParent(transform(), false);
  t->SetPositionAndRotation(position, rotation);
  // Activated last, so hooks that run now see the final parent and pose and an instance already
  // marked as out. Only t is used after this, because a hook that spawns from the same item could
  // move the instance list.
  t->gameObject()->SetActive(true);
  return t;
}

Transform* SpawnPool::Spawn(std::string_view name, Vector3 position, Quaternion rotation) {
  Item* item = FindItem(name);
  if (!item) {
    Log::Error("pool '" + poolName + "' has no item '" + std::string(name) + "'");
    return nullptr;
  }
  return SpawnFrom(*item, position, rotation);
}

Transform* SpawnPool::Spawn(const Transform* templ, Vector3 position, Quaternion rotation) {
  if (!templ) {
    Log::Error("pool '" + poolName + "': Spawn with a null template");
    return nullptr;
  }
  // Matches by the template object, not by name. An unknown template is added on the fly with
  // default settings and can then be found by its name.
  for (Item& item : _items)
    if (item.templ.Get() == templ->gameObject()) return SpawnFrom(item, position, rotation);
  AddItem(templ->gameObject());
  return SpawnFrom(*FindItem(templ->gameObject()->name), position, rotation);
}

void SpawnPool::Despawn(Transform* t) {
  if (!t) return;
  Item* item = nullptr;
  Instance* in = FindInstance(t, &item);
  if (!in) {
    Log::Warning("pool '" + poolName + "': '" + t->gameObject()->name +
                 "' is not one of its instances");
    return;
  }
  // A second despawn of the same instance does nothing. The out flag is cleared before
  // deactivation, so a hook that calls Despawn again also stops here.
  if (!in->out) return;
  in->out = false;
  t->gameObject()->SetActive(false);
  if (t->parent() != transform()) t->SetParent(transform(), false);
}

void SpawnPool::Despawn(Transform* t, float seconds) {
  if (seconds <= 0) {
    Despawn(t);
    return;
  }
  const Instance* in = FindInstance(t);
  if (!in) {
    if (t)
      Log::Warning("pool '" + poolName + "': '" + t->gameObject()->name +
                   "' is not one of its instances");
    return;
  }
  // Stores the current generation with the timer. If an instance in generation 1 is despawned
  // early and spawned again as generation 2, Update sees 1 against 2 and drops the timer. Several
  // timers for one spawn are harmless for the same reason.
  _pending.push_back(Pending{t, in->generation, Time::time() + seconds});
}

void SpawnPool::DespawnAll() {
  for (Item& item : _items)
    for (Instance& in : item.instances)
      if (in.out && in.t.Get()) Despawn(in.t.Get());
  _pending.clear();
}

void SpawnPool::Update() {
  if (_pending.empty()) return;
  // The small margin lets a timer that misses its due time by a rounding error fire in this frame
  // instead of the next.
  double now = Time::time() + 1e-6;
  // Due timers are moved out before any despawn runs. A hook that schedules another despawn
  // appends to _pending, which would invalidate an iterator still walking it.
  std::vector<Pending> due;
  for (auto it = _pending.begin(); it != _pending.end();) {
    if (it->due <= now) {
      due.push_back(*it);
      it = _pending.erase(it);
    } else {
      ++it;
    }
  }
  for (const Pending& p : due) {
    Transform* t = p.t.Get();
    if (!t) continue;
    const Instance* in = FindInstance(t);
    // A timer from an earlier spawn must not return the instance's next use.
    if (in && in->out && in->generation == p.generation) Despawn(t);
  }
}

// [SECTION] counts

bool SpawnPool::IsSpawned(const Transform* t) const {
  const Instance* in = FindInstance(t);
  return in && in->out;
}

int SpawnPool::CountSpawned(std::string_view name) const {
  const Item* item = FindItem(name);
  if (!item) return 0;
  int n = 0;
  // The counts do not prune, so entries whose object was destroyed are skipped here. An unknown
  // name counts as 0 without a log line.
  for (const Instance& in : item->instances) n += in.out && in.t.Get() ? 1 : 0;
  return n;
}

int SpawnPool::CountTotal(std::string_view name) const {
  const Item* item = FindItem(name);
  if (!item) return 0;
  int n = 0;
  for (const Instance& in : item->instances) n += in.t.Get() ? 1 : 0;
  return n;
}

// [SECTION] pool manager

namespace PoolManager {

// Returns null both for an unknown name and for an entry whose pool no longer exists. It logs
// nothing; Get is the variant that reports an error.
SpawnPool* TryGet(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second.Get();
}

SpawnPool* Get(std::string_view name) {
  SpawnPool* p = TryGet(name);
  if (!p) Log::Error("no pool named '" + std::string(name) + "' in this scene");
  return p;
}

SpawnPool* Create(const std::string& name) {
  GameObject* go = GameObject::Create(name);
  auto* p = go->AddComponent<SpawnPool>();
  // If Awake has already taken this name from the object, the pool is registered and nothing is
  // left to do. Otherwise it is named and registered here so that it can be found at once.
  if (p->poolName != name) {
    p->poolName = name;
    Registry()[name] = p;
  }
  return p;
}

}  // namespace PoolManager

}  // namespace eng::pool
