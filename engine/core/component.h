// Components and behaviours: the hooks the engine calls, in the order it calls them.
//
// Hook order for one behaviour:
//   Awake       once, when its object is first active in the hierarchy (at once if it already is)
//   OnEnable    each time it becomes enabled and active in the hierarchy (right after Awake)
//   Start       once, before its first Update or FixedUpdate
//   FixedUpdate every physics step (0.02 s), then trigger/collision enter/exit of that step
//   Update      every frame; routines resume after all Updates
//   LateUpdate  every frame, after routines and tweens
//   OnDisable   each time it stops being enabled and active (also before OnDestroy)
//   OnDestroy   once, at the end of the frame it was destroyed in (only if it was awoken)
// Enable/disable and activation fire OnEnable/OnDisable at once, not at the end of the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Component;
class Behaviour;

namespace detail {
template <class T> bool IsA(const Component* c);
size_t CreationIndex(const Component* c);
enum Phase : unsigned { kPhaseUpdate = 1, kPhaseFixedUpdate = 2, kPhaseLateUpdate = 4 };
/// The phases whose hook `U` overrides: a hook not overridden is still Behaviour's, and so is
/// the type of the member pointer.
template <class U, class F1, class F2, class F3>
constexpr unsigned PhaseBits() {
  using Base = void (Behaviour::*)();
  return (std::is_same_v<F1, Base> ? 0u : kPhaseUpdate) |
         (std::is_same_v<F2, Base> ? 0u : kPhaseFixedUpdate) |
         (std::is_same_v<F3, Base> ? 0u : kPhaseLateUpdate);
}
}  // namespace detail

/// Base of everything attached to a GameObject. Cloned with its object by Instantiate.
class Component : public Object {
 public:
  /// Frame phases a behaviour takes part in (bits of detail::Phase).
  virtual unsigned PhaseMask() const { return ~0u; }
  /// The type that declared ENG_COMPONENT (a derived type without one is cloned as it).
  virtual const std::type_info& DeclaredType() const { return typeid(Component); }

  GameObject* gameObject() const { return _gameObject; }
  /// Destroy was called on it; it goes at the frame's end and GetComponent no longer finds it.
  bool isDestroyQueued() const { return _destroyQueued; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  /// A copy for a cloned object. Every concrete component declares ENG_COMPONENT(Type).
  virtual std::unique_ptr<Component> CloneComponent() const = 0;
  /// Short type name for dumps and messages.
  virtual const char* TypeName() const = 0;

 protected:
  Component() = default;
  Component(const Component& o) : Object(o) {}

 private:
  friend class GameObject;
  friend struct World;
  friend class Behaviour;
  template <class T> friend bool detail::IsA(const Component* c);
  friend size_t detail::CreationIndex(const Component* c);
  GameObject* _gameObject = nullptr;
  bool _destroyQueued = false;
  bool _behaviour = false;        // a Behaviour: checked without a cast
  std::uint32_t _typeId = 0;      // detail::ConcreteTypeId of its dynamic type, set on attach
  size_t _slot = SIZE_MAX;  // index in the world's live component list
  size_t _tslot = SIZE_MAX;  // index in the world's list of its type
};

/// Declares the copy used when a template is instantiated, and the type name.
#define ENG_COMPONENT(Type)                                               \
 public:                                                                  \
  std::unique_ptr<::eng::Component> CloneComponent() const override {     \
    return std::make_unique<Type>(*this);                                 \
  }                                                                       \
  const char* TypeName() const override { return #Type; }                 \
  const std::type_info& DeclaredType() const override { return typeid(Type); } \
  unsigned PhaseMask() const override {                                   \
    return [](auto* self) -> unsigned {                                   \
      using U = std::remove_pointer_t<decltype(self)>;                    \
      if constexpr (std::is_base_of_v<::eng::Behaviour, U>)               \
        return ::eng::detail::PhaseBits<U, decltype(&U::Update),          \
                                        decltype(&U::FixedUpdate),        \
                                        decltype(&U::LateUpdate)>();      \
      else                                                                \
        return 0u;                                                        \
    }(static_cast<Type*>(nullptr));                                       \
  }                                                                       \
                                                                          \
 private:

/// A component with an enabled flag, hooks and routines.
class Behaviour : public Component {
 public:
  bool enabled() const { return _enabled; }
  void SetEnabled(bool on);
  /// Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Hooks (see the order at the top of this file).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}
  virtual void OnApplicationPause(bool paused) {}

  // Routines: stopped when this behaviour is disabled, deactivated or destroyed.
  /// Runs `routine` now up to its first wait and keeps it running. Does nothing (returns an
  /// empty handle) if the behaviour is not active and enabled, like the engine's coroutines.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  /// Calls `fn` after `delay` seconds of game time, then every `rate` seconds (rate <= 0:
  /// once). `name` identifies it for CancelInvoke/IsInvoking.
  void InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float rate);
  void Invoke(const std::string& name, std::function<void()> fn, float delay) {
    InvokeRepeating(name, std::move(fn), delay, 0.0f);
  }
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

 protected:
  Behaviour() { _behaviour = true; }
  Behaviour(const Behaviour& o) : Component(o), _enabled(o._enabled) { _behaviour = true; }

 private:
  friend struct World;
  friend class GameObject;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledFired = false;  // OnEnable fired and OnDisable not yet
  size_t _bslot = SIZE_MAX;    // index in the world's behaviour list
  unsigned _phases = 0;        // detail::Phase bits it is listed for
  size_t _pslot[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};  // index in each phase list
};

namespace detail {
/// A dense id per dynamic component type, handed out on first use.
std::uint32_t ConcreteTypeId(const std::type_info& type);
inline constexpr std::uint32_t kMaxComponentTypes = 4096;

/// Per type T, whether each concrete type id is a T: 0 not known yet, 1 yes, 2 no.
template <class T> struct KindTable {
  static inline std::uint8_t slot[kMaxComponentTypes];
};

/// Whether `c` is a T: a comparison for final types, else a per-type table filled once per
/// concrete type with a cast.
template <class T> bool IsA(const Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return true;
  } else if constexpr (std::is_same_v<T, Behaviour>) {
    return c->_behaviour;
  } else {
    std::uint32_t id = c->_typeId;
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
      static const std::uint32_t own = ConcreteTypeId(typeid(T));
      if (id) return id == own;
    } else {
      if (id && id < kMaxComponentTypes) {
        std::uint8_t& slot = KindTable<T>::slot[id];
        if (slot == 0) slot = dynamic_cast<const T*>(c) ? 1 : 2;
        return slot == 1;
      }
    }
    return dynamic_cast<const T*>(c) != nullptr;
  }
}

/// `c` as a T, or null; no cast at run time for component types.
template <class T> T* As(Component* c) {
  if (!IsA<T>(c)) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(c);
  else
    return dynamic_cast<T*>(c);
}
}  // namespace detail

}  // namespace eng
