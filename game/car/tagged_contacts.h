// TaggedContacts: the colliders of some tags a trigger touches right now. A road is many
// colliders (one per built piece), so "touching the road" lasts until the last one is left,
// and a collider destroyed while touched (it sends no exit) drops out on the next Prune.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/physics/collider.h"

namespace game {

class TaggedContacts {
 public:
  TaggedContacts(std::initializer_list<const char*> tags) : _tags(tags) {}

  bool Matches(const eng::Collider& c) const {
    return std::any_of(_tags.begin(), _tags.end(),
                       [&](const char* t) { return c.CompareTag(t); });
  }
  /// True when `c` has one of the tags (and is now counted).
  bool Enter(eng::Collider& c) {
    if (!Matches(c)) return false;
    if (std::none_of(_touching.begin(), _touching.end(),
                     [&](const eng::Handle<eng::Collider>& h) { return h.Get() == &c; }))
      _touching.emplace_back(&c);
    return true;
  }
  /// True when `c` has one of the tags; it is no longer counted.
  bool Exit(eng::Collider& c) {
    if (!Matches(c)) return false;
    std::erase_if(_touching, [&](const eng::Handle<eng::Collider>& h) { return h.Get() == &c; });
    return true;
  }
  /// Forgets destroyed colliders; true when some were forgotten.
  bool Prune() {
    return std::erase_if(_touching, [](const eng::Handle<eng::Collider>& h) { return !h.Get(); }) >
           0;
  }
  bool Any() const { return !_touching.empty(); }
  void Clear() { _touching.clear(); }

 private:
  std::vector<const char*> _tags;
  std::vector<eng::Handle<eng::Collider>> _touching;
};

}  // namespace game
