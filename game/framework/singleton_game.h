// SingletonGame<T>: the one T of the running scene, found or made on demand.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "game/framework/mono_base.h"

namespace Tamsel {

template <class T>
class SingletonGame : public MonoBase {
 public:
  /// Ask at each use; never keep the result across scene loads.
  static T* Instance() {
    // A live cached instance wins; a destroyed one (a scene load) reads as empty.
    if (T* live = _instance.Get()) return live;
    _instance = eng::FindObjectOfType<T>();
    if (eng::FindObjectsOfType<T>().size() > 1) return _instance.Get();
    if (!_instance) {
      eng::GameObject* go = eng::GameObject::Create("(singleton) ");
      T* made = go->AddComponent<T>();
      go->name += made->TypeName();
      _instance = made;
    }
    return _instance.Get();
  }

 protected:
  SingletonGame() = default;
  SingletonGame(const SingletonGame& o) : MonoBase(o) {}

 private:
  static inline eng::Handle<T> _instance;
};

}  // namespace Tamsel
