// GameObject: a named node of the scene with a Transform and components.
//
// Objects are owned by the engine's world (the loaded scene, the persistent set, or the
// template store); code keeps Handle<GameObject> across frames. Destroy takes effect at the
// end of the frame. Template objects (Resources) never run hooks and are never found.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace eng {

class GameObject;
void DontDestroyOnLoad(GameObject* go);

class GameObject final : public Object {
 public:
  std::string name;
  std::string tag = "Untagged";

  /// A new active object at the scene root: in the loaded scene, or in the template being
  /// built when called from a template factory.
  static GameObject* Create(std::string name = "GameObject");
  /// A new object parented under this one (same world), local pose identity.
  GameObject* CreateChild(std::string name);

  Transform* transform() const { return _transform; }
  /// 0..31, see the physics layer names.
  int layer() const { return _layer; }
  void SetLayer(int layer);
  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const;
  /// Activates or deactivates this object and so its children; hooks fire at once.
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  bool isTemplate() const { return _template; }
  bool isPersistent() const;
  bool isDestroyQueued() const { return _destroyQueued; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), true);
    return raw;
  }

  template <class T> T* GetComponent() const {
    for (auto& c : _components)
      if (!c->_destroyQueued)
        if (auto* t = detail::As<T>(c.get())) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (!c->_destroyQueued)
        if (auto* t = detail::As<T>(c.get())) out.push_back(t);
    return out;
  }
  /// Calls fn(T*) for each component of type T, in order, without building a list.
  template <class T, class Fn> void ForEachComponent(Fn&& fn) const {
    for (auto& c : _components)
      if (!c->_destroyQueued)
        if (auto* t = detail::As<T>(c.get())) fn(t);
  }
  /// Depth-first, this object first. Inactive objects are skipped unless asked for.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : _transform->children())
      if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  /// This object, then its ancestors.
  template <class T> T* GetComponentInParent() const {
    for (Transform* t = _transform; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  /// First active object in the loaded scenes with this name (or path "a/b"), else null.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  ~GameObject() override;

  // Engine internals.
  Component* Attach(std::unique_ptr<Component> c, bool fireHooks);
  int RootIndex() const;
  void SetActiveSelfSilently(bool active);
  void OnParentChanged(bool wasActiveInHierarchy);

 private:
  friend struct World;
  friend void DontDestroyOnLoad(GameObject* go);
  GameObject(std::string name, bool isTemplate);
  template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    ForEachComponent<T>([&out](T* t) { out.push_back(t); });
    for (Transform* c : _transform->children())
      c->gameObject()->CollectInChildren<T>(out, includeInactive);
  }

  std::vector<std::unique_ptr<Component>> _components;  // [0] is the Transform
  Transform* _transform = nullptr;
  bool _activeSelf = true;
  int _layer = 0;
  bool _template = false;
  bool _persistent = false;
  bool _destroyQueued = false;
  size_t _slot = SIZE_MAX;  // index in the world's object list
};

// Component conveniences (need GameObject).
template <class T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const {
  return _gameObject->GetComponentInChildren<T>(inc);
}
template <class T> T* Component::GetComponentInParent() const {
  return _gameObject->GetComponentInParent<T>();
}
template <class T> std::vector<T*> Component::GetComponents() const {
  return _gameObject->GetComponents<T>();
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
  return _gameObject->GetComponentsInChildren<T>(inc);
}

/// Destroys an object (with its children) or a component at the end of this frame, or
/// after `delay` seconds of game time. Destroying a Transform is refused.
void Destroy(Object* o, float delay = 0.0f);
/// Destroys now. Hooks of the destroyed object run before this returns.
void DestroyImmediate(Object* o);
/// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* go);

/// Clones `original` (a template or a scene object) with its whole tree and components into
/// the loaded scene. References between objects of the tree are pointed at the copies.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr) {
  if (!component) return nullptr;
  GameObject* copy = Instantiate(component->gameObject(), parent);
  return copy ? copy->template GetComponent<T>() : nullptr;
}

namespace detail {
// Components of loaded (non-template) objects in creation order.
const std::vector<Component*>& LiveComponents();
// The same, one list per concrete type (index: the type id; lists may hold nulls).
const std::vector<std::vector<Component*>>& LiveComponentsByType();
size_t CreationIndex(const Component* c);
// The lists whose components are T, for a T that is not one final type.
template <class T, class Fn>
void ForEachListOfKind(const std::vector<std::vector<Component*>>& lists, Fn& fn) {
  for (std::uint32_t id = 0; id < lists.size(); ++id) {
    const auto& list = lists[id];
    // A type already told apart costs a table read, not a look at its first component.
    if constexpr (!std::is_same_v<T, Component> && !std::is_same_v<T, Behaviour>)
      if (id && id < kMaxComponentTypes)
        if (const std::uint8_t kind = KindTable<T>::slot[id]; kind != 0) {
          if (kind == 1) fn(list);
          continue;
        }
    Component* first = nullptr;
    for (Component* c : list)
      if (c) {
        first = c;
        break;
      }
    if (first && IsA<T>(first)) fn(list);
  }
}
// The lists whose components are T (a type is checked on its first live component).
template <class T, class Fn> void ForEachTypeListOf(Fn&& fn) {
  const auto& lists = LiveComponentsByType();
  if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
    static const std::uint32_t own = ConcreteTypeId(typeid(T));
    if (own < lists.size()) fn(lists[own]);
  } else {
    ForEachListOfKind<T>(lists, fn);
  }
}
}  // namespace detail

/// The first component of type T on an active object of the loaded scenes, in creation
/// order (stable within a scene). Disabled behaviours count; inactive objects do not
/// unless `includeInactive`.
template <class T> T* FindObjectOfType(bool includeInactive = false) {
  T* best = nullptr;
  size_t bestIndex = SIZE_MAX;
  detail::ForEachTypeListOf<T>([&](const std::vector<Component*>& list) {
    for (Component* c : list)
      if (c && !c->gameObject()->isDestroyQueued() &&
          (includeInactive || c->gameObject()->activeInHierarchy())) {
        if (size_t i = detail::CreationIndex(c); i < bestIndex) {
          bestIndex = i;
          best = detail::As<T>(c);
        }
        break;  // later ones in a list were created later
      }
  });
  return best;
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<std::pair<size_t, T*>> found;
  detail::ForEachTypeListOf<T>([&](const std::vector<Component*>& list) {
    for (Component* c : list)
      if (c && !c->gameObject()->isDestroyQueued() &&
          (includeInactive || c->gameObject()->activeInHierarchy()))
        found.emplace_back(detail::CreationIndex(c), detail::As<T>(c));
  });
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T*> out;
  out.reserve(found.size());
  for (auto& f : found) out.push_back(f.second);
  return out;
}

}  // namespace eng
