// Small track helpers: angles, rounding to a grid, tolerant comparisons, hierarchy matrices.
#pragma once

#include <concepts>
#include <cstddef>
#include <iterator>

#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace game {

class RacetrackUtil {
 public:
  /// The same angle in (-180, 180] degrees: 180 stays 180, 190 becomes -170.
  static float LocalAngle(float angle);

  static eng::Vector3 ToVector3(eng::Vector4 v) { return {v.x, v.y, v.z}; }
  static eng::Vector4 ToVector4(eng::Vector3 v, float w) { return {v.x, v.y, v.z, w}; }

  /// `value` moved to the nearest multiple of `snap`; halves go to the even multiple.
  static float SnapToNearest(float value, float snap);
  /// Same rule as SnapToNearest.
  static float RoundToNearest(float value, float granularity);
  /// RoundToNearest with granularity 2^-13, so float noise hashes alike.
  static float RoundedFloat(float value);

  static bool AreSame(float a, float b, float tolerance);
  /// Each component within `tolerance`.
  static bool AreSame(eng::Vector3 a, eng::Vector3 b, float tolerance);

  /// Maps the descendant's local coordinates into the ancestor's local coordinates.
  static eng::Matrix4x4 GetAncestorFromDescendentMatrix(const eng::GameObject& ancestor,
                                                        const eng::GameObject& descendent);

  /// The nearest T on `searchFrom` or its ancestors; `searchTo` is examined last. Null when the
  /// top of the hierarchy is reached first.
  template <class T>
  static T* FindEffectiveComponent(const eng::GameObject* searchFrom,
                                   const eng::GameObject* searchTo) {
    for (const eng::GameObject* o = searchFrom; o;) {
      if (T* c = o->GetComponent<T>()) return c;
      if (o == searchTo) return nullptr;
      eng::Transform* parent = o->transform()->parent();
      o = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
  }

  /// Index of the first item for which `predicate` holds, or -1.
  template <class Range, class Pred>
  requires std::predicate<Pred&, decltype(*std::begin(std::declval<const Range&>()))>
  static int FindIndex(const Range& items, Pred predicate) {
    int i = 0;
    for (const auto& item : items) {
      if (predicate(item)) return i;
      ++i;
    }
    return -1;
  }

  /// Index of the element that is the very same object as `item` (identity), or -1.
  template <class Range, class T>
  static int FindIndex(const Range& items, const T* item) {
    int i = 0;
    for (const auto& e : items) {
      if (AddressOf(e) == item) return i;
      ++i;
    }
    return -1;
  }

 private:
  template <class E>
  static const void* AddressOf(E* const& e) {
    return e;
  }
  template <class E>
  static const void* AddressOf(const E& e) {
    return &e;
  }
};

}  // namespace game
