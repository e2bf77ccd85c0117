// GameObject, Component and Behaviour (game_object.h), and the world that owns and destroys them.
//
// clang-format off
// Index of this file:
// [SECTION] GameObject
// [SECTION] Component and Behaviour
// [SECTION] World: registration and hooks
// [SECTION] World: destruction
// [SECTION] Destroy, Instantiate
// clang-format on
#include "engine/core/game_object.h"

#include <algorithm>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_changes.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace eng {

namespace detail {
// Instantiate calls these around its copying of components. The lookup it passes to EndCloning
// gives the copy of an original, or null for an object outside the cloned tree.
void BeginCloning();
void EndCloning(Object* (*lookup)(Object*));
const std::vector<Component*>& LiveComponents() { return World::Get().components; }
const std::vector<std::vector<Component*>>& LiveComponentsByType() { return World::Get().byType; }
// Slots grow in order of registration and Compact keeps that order, so a smaller index means an
// older component. The value itself holds only until the next Compact.
size_t CreationIndex(const Component* c) { return c->_slot; }

// Numbers types 1, 2, 3 and so on as they are first seen; a known type keeps its number, because
// try_emplace does not overwrite. 0 is never handed out. The number is the type's index in
// World::byType.
std::uint32_t ConcreteTypeId(const std::type_info& type) {
  static std::unordered_map<std::type_index, std::uint32_t> ids;
  auto [it, added] = ids.try_emplace(type, static_cast<std::uint32_t>(ids.size() + 1));
  return it->second;
}
}  // namespace detail

namespace {
Behaviour* AsBehaviour(Component* c) { return detail::As<Behaviour>(c); }
}  // namespace

// [SECTION] GameObject

GameObject::GameObject(std::string n, bool isTemplate) : name(std::move(n)), _template(isTemplate) {
  auto t = std::make_unique<Transform>();
  _transform = t.get();
  t->_gameObject = this;
  // Looked up once, so creating an object does not cost a map search for its transform.
  static const std::uint32_t transformId = detail::ConcreteTypeId(typeid(Transform));
  t->_typeId = transformId;
  // Index 0 must stay the transform: Instantiate copies components from index 1, and the
  // destructor deletes this one last.
  _components.push_back(std::move(t));
}

// Runs no hooks and does not touch the world's lists. DeleteTree takes the object and its
// components out of them before it deletes.
GameObject::~GameObject() {
  // Components go before the transform so their destructors can still read the pose.
  while (_components.size() > 1) _components.pop_back();
  _components.clear();
}

// buildingTemplate is a count; above zero the object becomes a template. The constructor must get
// the flag, because Register picks the list by it.
GameObject* GameObject::Create(std::string name) {
  World& w = World::Get();
  auto* go = new GameObject(std::move(name), w.buildingTemplate > 0);
  w.Register(go);
  return go;
}

// The child takes the template flag from its parent, not from buildingTemplate, so a tree does not
// mix templates and scene objects.
GameObject* GameObject::CreateChild(std::string childName) {
  World& w = World::Get();
  auto* go = new GameObject(std::move(childName), _template);
  w.Register(go);
  go->_transform->SetParent(_transform, false);
  return go;
}

// Nothing is cached: each call climbs to the root, so its cost grows with the depth of the object.
bool GameObject::activeInHierarchy() const {
  for (const Transform* t = _transform; t; t = t->parent())
    if (!t->gameObject()->_activeSelf) return false;
  return true;
}

// Only the root's flag counts. An object moved under another root takes on that root's
// persistence.
bool GameObject::isPersistent() const {
  const Transform* t = _transform;
  while (t->parent()) t = t->parent();
  return t->gameObject()->_persistent;
}

void GameObject::SetLayer(int layer) {
  if (layer == _layer) return;
  _layer = layer;
  SceneChanges::Bump();
  _transform->ListIfWatched();
}

// Fires no hooks. Instantiate sets the flags of a whole new tree this way and then activates its
// root once.
void GameObject::SetActiveSelfSilently(bool active) {
  _activeSelf = active;
  SceneChanges::Bump();
}

// Hooks depend on the state in the hierarchy, not on the flag alone. Under an inactive parent,
// before and after are both false, so only the flag changes; the hooks follow when the parent is
// activated.
void GameObject::SetActive(bool active) {
  if (active == _activeSelf) return;
  SceneChanges::Bump();
  bool before = activeInHierarchy();
  _activeSelf = active;
  bool after = activeInHierarchy();
  if (_template || before == after) return;
  if (after)
    World::Get().Activate(this);
  else
    World::Get().Deactivate(this);
}

// Takes ownership of the component. The owner and type id are set before Register, which files the
// component by that id. Components of templates are never registered, so the frame's hook loops
// and type searches do not see them.
Component* GameObject::Attach(std::unique_ptr<Component> c, bool fireHooks) {
  Component* raw = c.get();
  raw->_gameObject = this;
  raw->_typeId = detail::ConcreteTypeId(typeid(*raw));
  _components.push_back(std::move(c));
  if (_template) return raw;
  World& w = World::Get();
  w.Register(raw);
  if (fireHooks && !w.holdHooks && activeInHierarchy())
    if (auto* b = AsBehaviour(raw)) {
      w.Awaken(b);
      // Awake may have disabled the behaviour or deactivated the object, so both are checked again
      // before OnEnable.
      if (b->_gameObject && b->_enabled && activeInHierarchy()) w.Enable(b);
    }
  return raw;
}

// Counts the live roots in creation order. With objects A, a child of A, null and B, the child and
// the null are passed over and B gets index 1.
int GameObject::RootIndex() const {
  int i = 0;
  for (GameObject* go : World::Get().objects) {
    if (!go || go->_transform->parent()) continue;
    if (go == this) return i;
    ++i;
  }
  // A child or a template also ends here, so 0 does not prove that this is the first root.
  return 0;
}

// `wasActive` is the state in the hierarchy before the move. Hooks fire only if the new parent
// changes it.
void GameObject::OnParentChanged(bool wasActive) {
  if (_template) return;
  bool now = activeInHierarchy();
  if (now == wasActive) return;
  if (now)
    World::Get().Activate(this);
  else
    World::Get().Deactivate(this);
}

GameObject* GameObject::Find(std::string_view path) {
  // "a/b/c" splits into "a" and "b/c"; a name without a slash leaves `rest` empty. The first part
  // may match any active object, not just a root.
  std::string_view first = path.substr(0, path.find('/'));
  std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
  for (GameObject* go : World::Get().objects) {
    if (!go || go->_destroyQueued || !go->activeInHierarchy() || go->name != first) continue;
    if (rest.empty()) return go;
    // If the rest of the path is not found below this object, the search goes on with the next one
    // of the same name.
    if (Transform* t = go->_transform->Find(rest))
      if (t->gameObject()->activeInHierarchy()) return t->gameObject();
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  for (GameObject* go : World::Get().objects)
    if (go && !go->_destroyQueued && go->tag == t && go->activeInHierarchy()) return go;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  for (GameObject* go : World::Get().objects)
    if (go && !go->_destroyQueued && go->tag == t && go->activeInHierarchy()) out.push_back(go);
  return out;
}

// [SECTION] Component and Behaviour

Transform* Component::transform() const { return _gameObject->transform(); }
const std::string& Component::name() const { return _gameObject->name; }
const std::string& Component::tag() const { return _gameObject->tag; }
bool Component::CompareTag(std::string_view t) const { return _gameObject->tag == t; }

bool Behaviour::isActiveAndEnabled() const {
  return _enabled && gameObject() && !gameObject()->isTemplate() && gameObject()->activeInHierarchy();
}

void Behaviour::SetEnabled(bool on) {
  if (on == _enabled) return;
  _enabled = on;
  SceneChanges::Bump();
  GameObject* go = gameObject();
  World& w = World::Get();
  // While the object is inactive or hooks are held, only the flag changes. When it was switched
  // on, a later Activate reads the flag and fires OnEnable.
  if (!go || go->isTemplate() || w.holdHooks || !go->activeInHierarchy()) return;
  if (on) {
    w.Awaken(this);
    w.Enable(this);
  } else {
    w.Disable(this);
  }
}

// Needs an active object but not an enabled behaviour. On refusal the caller gets an empty handle.
// Disable later stops whatever was started here.
RoutineHandle Behaviour::StartRoutine(Routine routine) {
  GameObject* go = gameObject();
  if (!go || go->isTemplate() || !go->activeInHierarchy()) {
    Log::Error("routine not started: object '" + (go ? go->name : std::string("?")) + "' is inactive");
    return {};
  }
  return Scheduler::Start(this, std::move(routine));
}
void Behaviour::StopRoutine(RoutineHandle h) { Scheduler::Stop(h.id); }
void Behaviour::StopAllRoutines() { Scheduler::StopAll(this); }
void Behaviour::InvokeRepeating(const std::string& n, std::function<void()> fn, float delay, float rate) {
  Scheduler::AddTimer(this, n, std::move(fn), delay, rate);
}
void Behaviour::CancelInvoke(const std::string& n) { Scheduler::CancelTimers(this, &n); }
void Behaviour::CancelInvoke() { Scheduler::CancelTimers(this, nullptr); }
bool Behaviour::IsInvoking(const std::string& n) const { return Scheduler::HasTimer(this, n); }

// [SECTION] World: registration and hooks

World& World::Get() {
  // Built on the first call, so code that runs during static initialization can already use it.
  static World w;
  return w;
}

// Templates get no slot and are later removed by a search. Scene objects remember their index, so
// DeleteTree can clear their entry directly.
void World::Register(GameObject* go) {
  if (go->_template) {
    templates.push_back(go);
    return;
  }
  go->_slot = objects.size();
  objects.push_back(go);
}

// A component stands in the full list and in its type's list; a behaviour also stands in the
// behaviour list and in one list for each phase it takes part in. It keeps its index in each, so
// Unregister needs no search.
void World::Register(Component* c) {
  c->_slot = components.size();
  components.push_back(c);
  // Ids are handed out on first sight and may lie beyond the end: id 5 with three lists grows the
  // table to six.
  if (byType.size() <= c->_typeId) byType.resize(c->_typeId + 1);
  c->_tslot = byType[c->_typeId].size();
  byType[c->_typeId].push_back(c);
  if (auto* b = AsBehaviour(c)) {
    b->_bslot = behaviours.size();
    behaviours.push_back(b);
    // Only the phases it overrides; a type without its own ENG_COMPONENT gets them all.
    b->_phases = typeid(*b) == b->DeclaredType() ? b->PhaseMask() : ~0u;
    // Bit and index agree: 0 is Update, 1 is FixedUpdate, 2 is LateUpdate, as in the Run functions
    // below.
    for (int p = 0; p < 3; ++p)
      if (b->_phases & (1u << p)) {
        b->_pslot[p] = phases[p].size();
        phases[p].push_back(b);
      }
  }
}

// Entries are set to null, not erased, so a hook loop running over a list by index keeps its
// place; Compact closes the gaps later. Each entry is compared with the component first, so one
// that is not listed changes nothing.
void World::Unregister(Component* c) {
  if (c->_slot < components.size() && components[c->_slot] == c) {
    components[c->_slot] = nullptr;
    firstHole.components = std::min(firstHole.components, c->_slot);
    // Counts only the gaps in `components`; DestroyImmediate weighs it against that list's size.
    ++holes;
  }
  if (c->_typeId < byType.size()) {
    auto& list = byType[c->_typeId];
    if (c->_tslot < list.size() && list[c->_tslot] == c) {
      list[c->_tslot] = nullptr;
      auto& marks = firstHole.byType;
      if (marks.size() <= c->_typeId) marks.resize(c->_typeId + 1, SIZE_MAX);
      // SIZE_MAX means the list has no gap yet, so each type id is noted once and Compact visits
      // only lists with gaps. Gaps at 7 and then 3 leave one note and the mark 3.
      if (marks[c->_typeId] == SIZE_MAX) firstHole.types.push_back(c->_typeId);
      marks[c->_typeId] = std::min(marks[c->_typeId], c->_tslot);
    }
  }
  c->_tslot = SIZE_MAX;
  if (auto* b = AsBehaviour(c)) {
    if (b->_bslot < behaviours.size() && behaviours[b->_bslot] == b) {
      behaviours[b->_bslot] = nullptr;
      firstHole.behaviours = std::min(firstHole.behaviours, b->_bslot);
    }
    for (int p = 0; p < 3; ++p) {
      size_t i = b->_pslot[p];
      if (i < phases[p].size() && phases[p][i] == b) {
        phases[p][i] = nullptr;
        firstHole.phases[p] = std::min(firstHole.phases[p], i);
      }
      b->_pslot[p] = SIZE_MAX;
    }
  }
  c->_slot = SIZE_MAX;
  dirtyLists = true;
}

// The flag is set before the call, so Awake runs once even if it leads back here. It also records
// that an OnDestroy is due.
void World::Awaken(Behaviour* b) {
  if (b->_awoken) return;
  b->_awoken = true;
  b->Awake();
}

void World::Enable(Behaviour* b) {
  if (b->_enabledFired || !b->_enabled) return;
  b->_enabledFired = true;
  // Disabling and enabling again before Start can queue the behaviour twice; RunStarts passes over
  // the second entry because `_started` is set by then.
  if (!b->_started) pendingStart.emplace_back(b);
  b->OnEnable();
}

// Runs only after a matching Enable, so a behaviour that never had OnEnable gets no OnDisable. Its
// routines and timers are stopped before the hook.
void World::Disable(Behaviour* b) {
  if (!b->_enabledFired) return;
  b->_enabledFired = false;
  Scheduler::StopAll(b);
  Scheduler::CancelTimers(b, nullptr);
  b->OnDisable();
}

// Visits the subtree of objects that are active in the hierarchy, parents first. Lists are
// copied because hooks may add components or children.
template <class Fn>
static void ForActiveSubtree(GameObject* go, Fn&& fn) {
  // Tests only the object's own flag; the callers make sure that its ancestors are active.
  if (!go->activeSelf()) return;
  Handle<GameObject> h(go);
  fn(go);
  // `fn` runs hooks, which may have destroyed the object; its children must not be read then.
  if (!h) return;
  std::vector<Handle<GameObject>> kids;
  for (Transform* c : go->transform()->children()) kids.emplace_back(c->gameObject());
  for (auto& k : kids)
    if (GameObject* child = k.Get()) ForActiveSubtree(child, fn);
}

void World::Activate(GameObject* root) {
  if (holdHooks) return;
  ForActiveSubtree(root, [this](GameObject* go) {
    std::vector<Handle<Behaviour>> list;
    for (auto& c : go->components())
      if (auto* b = AsBehaviour(c.get())) list.emplace_back(b);
    for (auto& h : list) {
      Behaviour* b = h.Get();
      // An earlier hook in this list may have destroyed this behaviour or deactivated the object.
      // Those passed over get their hooks at the next activation.
      if (!b || b->_destroyQueued || !go->activeInHierarchy()) continue;
      Awaken(b);
      if (h.Get() && go->activeInHierarchy()) Enable(b);
    }
  });
}

void World::Deactivate(GameObject* root) {
  if (holdHooks) return;
  // Called after the flag changed, so walk the subtree by activeSelf only.
  std::vector<Handle<GameObject>> stack{Handle<GameObject>(root)};
  while (!stack.empty()) {
    GameObject* go = stack.back().Get();
    stack.pop_back();
    // The root is exempt from the flag test: SetActive has already cleared its flag, while
    // DestroyNow leaves it set. Inactive children are passed over, as their behaviours were
    // disabled when they became inactive.
    if (!go || (go != root && !go->activeSelf())) continue;
    std::vector<Handle<Behaviour>> list;
    for (auto& c : go->components())
      if (auto* b = AsBehaviour(c.get())) list.emplace_back(b);
    for (auto& h : list)
      if (Behaviour* b = h.Get()) Disable(b);
    auto& kids = go->transform()->children();
    // Pushed in reverse so that the first child is popped first, and its whole subtree is handled
    // before the next child.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.emplace_back((*it)->gameObject());
  }
}

void World::RunStarts() {
  // A Start may enable further behaviours. They land in the emptied `pendingStart`, and the outer
  // loop starts them in the same call.
  while (!pendingStart.empty()) {
    auto list = std::move(pendingStart);
    pendingStart.clear();
    for (auto& h : list) {
      Behaviour* b = h.Get();
      // A behaviour disabled before its Start drops out here; enabling it puts it in the queue
      // again.
      if (!b || b->_started || !b->isActiveAndEnabled()) continue;
      b->_started = true;
      b->Start();
    }
  }
}

// Goes by index because a hook may add behaviours and make the vector reallocate. The list must
// not be compacted during the loop, or entries would shift and be missed.
template <class Fn>
void World::ForEachRunning(std::vector<Behaviour*>& list, Fn&& fn) {
  size_t n = list.size();  // behaviours added meanwhile wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    if (b && b->_started && !b->_destroyQueued && b->isActiveAndEnabled()) fn(b);
  }
}

void World::RunUpdates() { ForEachRunning(phases[0], [](Behaviour* b) { b->Update(); }); }
void World::RunFixedUpdates() { ForEachRunning(phases[1], [](Behaviour* b) { b->FixedUpdate(); }); }
void World::RunLateUpdates() { ForEachRunning(phases[2], [](Behaviour* b) { b->LateUpdate(); }); }
// Unlike the frame hooks, this also reaches behaviours whose Start has not run yet.
void World::SendPause(bool paused) {
  size_t n = behaviours.size();
  for (size_t i = 0; i < n; ++i)
    if (Behaviour* b = behaviours[i]; b && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
}

// [SECTION] World: destruction

void World::QueueDestroy(Object* o) {
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    if (go->_destroyQueued) return;
    go->_destroyQueued = true;
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (c->_destroyQueued) return;
    c->_destroyQueued = true;
  }
  // The id is stored rather than the pointer, since the object may be destroyed before the queue
  // is processed. The flag set above prevents double entries and hides the object from searches at
  // once.
  destroyQueue.push_back(o->GetInstanceId());
}

void World::ProcessDestroyQueue() {
  double now = Time::time();
  for (auto& d : delayedDestroy)
    if (now >= d.time)
      if (Object* o = Object::FindById(d.id)) QueueDestroy(o), d.id = 0;
  // Due entries go even if their object no longer exists; those not yet due stay.
  std::erase_if(delayedDestroy, [now](const Delayed& d) { return d.id == 0 || now >= d.time; });
  // Hooks may destroy more; keep going until nothing is left, with a bound against cycles.
  for (int round = 0; round < 64 && !destroyQueue.empty(); ++round) {
    // Hooks add to the emptied queue while this batch runs, and the next round takes those.
    // Whatever is left after 64 rounds waits for the next call.
    auto list = std::move(destroyQueue);
    destroyQueue.clear();
    for (ObjectId id : list) {
      Object* o = Object::FindById(id);
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyNow(c);
    }
  }
  Compact();
}

// Parents come before children, and inactive children are included, since they may have been awake
// earlier. Clearing `_awoken` before the call keeps OnDestroy from running twice.
void World::CallDestroyHooks(GameObject* go) {
  std::vector<Handle<Behaviour>> list;
  for (auto& c : go->components())
    if (auto* b = AsBehaviour(c.get())) list.emplace_back(b);
  for (auto& h : list)
    if (Behaviour* b = h.Get(); b && b->_awoken) {
      b->_awoken = false;
      b->OnDestroy();
    }
  std::vector<Handle<GameObject>> kids;
  for (Transform* c : go->transform()->children()) kids.emplace_back(c->gameObject());
  for (auto& k : kids)
    if (GameObject* child = k.Get()) CallDestroyHooks(child);
}

// Calls no hooks; DestroyNow has run them by then. Children are deleted before their parent, from
// a copy of the list.
void World::DeleteTree(GameObject* go) {
  auto kids = go->transform()->children();
  for (Transform* c : kids) DeleteTree(c->gameObject());
  for (auto& c : go->_components) Unregister(c.get());
  if (go->_template) {
    std::erase(templates, go);
  } else if (go->_slot < objects.size() && objects[go->_slot] == go) {
    objects[go->_slot] = nullptr;
    firstHole.objects = std::min(firstHole.objects, go->_slot);
  }
  dirtyLists = true;
  delete go;
}

// All OnDisable hooks run first, then all OnDestroy hooks, then the deletion, so hooks still find
// the tree in place. A hook may itself destroy this object, hence the handle test after each step.
void World::DestroyNow(GameObject* go) {
  if (!go) return;
  go->_destroyQueued = true;
  Handle<GameObject> h(go);
  if (!go->_template && go->activeInHierarchy()) Deactivate(go);
  if (!h) return;
  if (!go->_template) CallDestroyHooks(go);
  if (!h) return;
  // The parent must let go of the transform before it is deleted, or it would keep a pointer to a
  // dead child.
  if (Transform* p = go->transform()->parent()) p->RemoveChild(go->transform());
  go->transform()->_parent = nullptr;
  DeleteTree(go);
}

void World::DestroyNow(Component* c) {
  GameObject* go = c->gameObject();
  if (!go) return;
  if (auto* b = AsBehaviour(c)) {
    Disable(b);
    if (b->_awoken) {
      b->_awoken = false;
      b->OnDestroy();
    }
  }
  // The world's lists hold plain pointers, so the entries are cleared before the erase below frees
  // the component.
  Unregister(c);
  auto& v = go->_components;
  auto it = std::find_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; });
  if (it != v.end()) v.erase(it);
}

// Only roots are collected, as children go with them. Handles are needed because the hooks of one
// root may destroy another before its turn.
void World::UnloadScene() {
  std::vector<Handle<GameObject>> roots;
  for (GameObject* go : objects)
    if (go && !go->transform()->parent() && !go->_persistent) roots.emplace_back(go);
  for (auto& h : roots)
    if (GameObject* go = h.Get()) DestroyNow(go);
  destroyQueue.clear();
  // Delayed destroys of surviving persistent objects are kept.
  std::erase_if(delayedDestroy, [](const Delayed& d) { return !Object::IsLive(d.id); });
  Compact();
}

// Persistence is dropped first so that UnloadScene takes every root. Templates follow without
// hooks.
void World::Clear() {
  for (GameObject* go : objects)
    if (go) go->_persistent = false;
  UnloadScene();
  while (!templates.empty()) {
    // The last template may be a child. DeleteTree needs the root, and it removes the whole tree
    // from `templates`, so the loop ends.
    GameObject* t = templates.back();
    while (t->transform()->parent()) t = t->transform()->parent()->gameObject();
    t->transform()->_parent = nullptr;
    DeleteTree(t);
  }
  objects.clear();
  components.clear();
  // The type ids outlive this; Register grows the table again when needed.
  byType.clear();
  behaviours.clear();
  for (auto& list : phases) list.clear();
  firstHole = Holes{};
  holes = 0;
  dirtyLists = false;
  pendingStart.clear();
  destroyQueue.clear();
  delayedDestroy.clear();
  buildingTemplate = 0;
}

// Activate does nothing while holdHooks is set, so the flag must be cleared before this call.
void World::ReleaseHeldHooks() {
  std::vector<Handle<GameObject>> roots;
  for (GameObject* go : objects)
    if (go && !go->transform()->parent()) roots.emplace_back(go);
  for (auto& h : roots)
    if (GameObject* go = h.Get(); go && go->activeInHierarchy()) Activate(go);
}

namespace {
// Removes the nulls of `list` from index `from` on and renumbers what moved.
template <class T, class Slot>
void CloseFrom(std::vector<T*>& list, size_t& from, Slot slot) {
  // With A, null, B, null, C and `from` 1, the list becomes A, B, C, and B and C get slots 1 and
  // 2. Entries before `from` keep their place, and the order of creation is preserved, which
  // FindObjectOfType relies on.
  if (from < list.size()) {
    list.erase(std::remove(list.begin() + static_cast<std::ptrdiff_t>(from), list.end(), nullptr),
               list.end());
    for (size_t i = from; i < list.size(); ++i) slot(list[i]) = i;
  }
  from = SIZE_MAX;
}
}  // namespace

// Must not run while a loop is going through these lists by index, because entries move and slots
// change.
void World::Compact() {
  if (!dirtyLists) return;
  dirtyLists = false;
  holes = 0;
  CloseFrom(objects, firstHole.objects, [](GameObject* go) -> size_t& { return go->_slot; });
  CloseFrom(components, firstHole.components, [](Component* c) -> size_t& { return c->_slot; });
  for (std::uint32_t t : firstHole.types)
    if (t < byType.size())
      CloseFrom(byType[t], firstHole.byType[t], [](Component* c) -> size_t& { return c->_tslot; });
  // CloseFrom has set the marks of these types back to SIZE_MAX, so Unregister will note a type
  // again at its next gap.
  firstHole.types.clear();
  CloseFrom(behaviours, firstHole.behaviours, [](Behaviour* b) -> size_t& { return b->_bslot; });
  for (int p = 0; p < 3; ++p)
    CloseFrom(phases[p], firstHole.phases[p], [p](Behaviour* b) -> size_t& { return b->_pslot[p]; });
}

// [SECTION] Destroy, Instantiate

void Destroy(Object* o, float delay) {
  if (!o) return;
  if (dynamic_cast<Transform*>(o)) {
    Log::Error("Destroying the transform component is not allowed; destroy its GameObject instead");
    return;
  }
  if (delay > 0) {
    // With a delay of 2 at time 10 the entry holds 12, and the object is queued by the first
    // ProcessDestroyQueue at or after 12. Until then it is not marked and searches still find it.
    World::Get().delayedDestroy.push_back({Time::time() + delay, o->GetInstanceId()});
    return;
  }
  World::Get().QueueDestroy(o);
}

void DestroyImmediate(Object* o) {
  if (!o) return;
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    World::Get().DestroyNow(go);
  } else if (dynamic_cast<Transform*>(o)) {
    Log::Error("Destroying the transform component is not allowed; destroy its GameObject instead");
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    World::Get().DestroyNow(c);
  }
  // The lists are closed up at the frame's end. Outside a frame (tools, level building) they
  // are once they are mostly holes: closing them after every destroy made deleting many
  // objects quadratic, and inside a frame it moved entries under a running hook loop.
  World& w = World::Get();
  // Gaps count in the size too: of 100 entries, 50 gaps are left alone and the 51st triggers the
  // closing.
  if (!Engine::InFrame() && w.holes > w.components.size() / 2) w.Compact();
}

void DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  if (go->transform()->parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects; '" + go->name + "' keeps its root alive");
    // UnloadScene looks only at the roots' flags, so the mark has to go on the root.
    go = go->transform()->root()->gameObject();
  }
  go->_persistent = true;
}

namespace {
// EndCloning takes a plain function pointer, which cannot carry the map along; LookupClone reads
// it from here.
std::unordered_map<Object*, Object*>* gCloneMap = nullptr;
Object* LookupClone(Object* original) {
  auto it = gCloneMap->find(original);
  return it == gCloneMap->end() ? nullptr : it->second;
}

// Copies objects and poses only, without components. Both the object and its transform go into
// `map`, so references to either can be redirected. `pairs` lists parents before children.
GameObject* CloneObjects(const GameObject* src, std::unordered_map<Object*, Object*>& map,
                         std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
  GameObject* dst = GameObject::Create(src->name);
  dst->tag = src->tag;
  dst->SetLayer(src->layer());
  Transform* st = src->transform();
  dst->transform()->SetLocalPositionAndRotation(st->localPosition(), st->localRotation());
  dst->transform()->SetLocalScale(st->localScale());
  map[const_cast<GameObject*>(src)] = dst;
  map[st] = dst->transform();
  pairs.emplace_back(src, dst);
  for (Transform* c : st->children()) {
    GameObject* child = CloneObjects(c->gameObject(), map, pairs);
    child->transform()->SetParent(dst->transform(), false);
  }
  return dst;
}
}  // namespace

// Works in steps: build the tree, copy the components, redirect references, set active flags,
// attach to the parent, and only then fire hooks. A hook therefore finds the finished tree in its
// place.
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) {
    Log::Error("Instantiate: the object to clone is null");
    return nullptr;
  }
  std::unordered_map<Object*, Object*> map;
  std::vector<std::pair<const GameObject*, GameObject*>> pairs;
  GameObject* root = CloneObjects(original, map, pairs);
  // Clone components with hooks held back, then point handles inside the tree at the copies.
  detail::BeginCloning();
  for (auto& [src, dst] : pairs) {
    // Starts at 1 because CloneObjects has already copied the transform.
    for (size_t i = 1; i < src->components().size(); ++i) {
      const Component* c = src->components()[i].get();
      std::unique_ptr<Component> copy = c->CloneComponent();
      if (typeid(*copy) != typeid(*c)) {
        Log::Error(std::string("Instantiate: component ") + typeid(*c).name() +
                   " has no ENG_COMPONENT of its own; it was cloned as its base " + copy->TypeName());
      }
      map[const_cast<Component*>(c)] = copy.get();
      dst->Attach(std::move(copy), false);
    }
  }
  gCloneMap = &map;
  detail::EndCloning(&LookupClone);
  // The map is local to this call, so the pointer must not outlive it.
  gCloneMap = nullptr;
  // Active flags last, so no hook runs before the tree is complete.
  for (auto& [src, dst] : pairs) dst->SetActiveSelfSilently(src->activeSelf());
  root->name = original->name + "(Clone)";
  if (parent) root->transform()->SetParent(parent, worldPositionStays);
  // Under an inactive parent no hooks run now; they fire when that parent is activated.
  if (!root->isTemplate() && root->activeInHierarchy()) World::Get().Activate(root);
  return root;
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
  GameObject* go = Instantiate(original, parent, false);
  // The pose is set after the hooks of the clone: Awake and OnEnable see the local pose copied
  // from the original, while Start, which waits for RunStarts, sees the new one.
  if (go) go->transform()->SetPositionAndRotation(position, rotation);
  return go;
}

}  // namespace eng
