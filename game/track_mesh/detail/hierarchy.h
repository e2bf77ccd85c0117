// Walks of a template or copy hierarchy that skip inactive objects below the starting one,
// whatever the activity of the objects above it.
#pragma once

#include <vector>

#include "engine/core/game_object.h"

namespace game::detail {

/// The T components of `o` and of its descendants, depth first; an object that is not active
/// itself is skipped with its whole subtree (`o` included).
template <class T>
void CollectActive(const eng::GameObject* o, std::vector<T*>& out) {
  if (!o || !o->activeSelf() || o->isDestroyQueued()) return;
  o->ForEachComponent<T>([&out](T* t) { out.push_back(t); });
  for (eng::Transform* child : o->transform()->children()) CollectActive(child->gameObject(), out);
}

template <class T>
std::vector<T*> CollectActive(const eng::GameObject* o) {
  std::vector<T*> out;
  CollectActive(o, out);
  return out;
}

/// The first T found by CollectActive, or null.
template <class T>
T* FirstActive(const eng::GameObject* o) {
  if (!o || !o->activeSelf() || o->isDestroyQueued()) return nullptr;
  if (T* t = o->GetComponent<T>()) return t;
  for (eng::Transform* child : o->transform()->children())
    if (T* t = FirstActive<T>(child->gameObject())) return t;
  return nullptr;
}

}  // namespace game::detail
