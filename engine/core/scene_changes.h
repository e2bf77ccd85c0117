// A count of the scene changes a cache of the scene can go stale on: any transform's pose or
// place in the hierarchy, an object's layer, activity or components being enabled. A system
// holding what it read from the scene (the physics world) looks again only once it moved.
#pragma once

namespace eng {

class SceneChanges {
 public:
  static unsigned count() { return _count; }
  static void Bump() { ++_count; }

 private:
  static inline unsigned _count = 0;
};

}  // namespace eng
